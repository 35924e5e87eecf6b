#pragma once

#include <QtGlobal>
#include <memory>

class QTranslator;

// Qt's own texts (the buttons of message boxes, the text boxes' context menus) in the program's language:
// Qt's German translation while the language is German, Qt's built-in English otherwise. The translation
// is installed in the application for as long as this object holds it.
class QtTranslation {
public:
    QtTranslation();
    ~QtTranslation();
    QtTranslation(const QtTranslation&) = delete;
    QtTranslation& operator=(const QtTranslation&) = delete;

    // Installs or removes the German translation to match `language` (1 German, anything else English).
    // Where Qt's translation is not installed on the system, Qt's texts stay English.
    void follow(qint16 language);
    bool german() const { return m_installed; }

private:
    std::unique_ptr<QTranslator> m_translator;
    bool m_loaded = false;
    bool m_installed = false;
};

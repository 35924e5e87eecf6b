/*
 * Keeps Qt's German translation installed only while the language is 1. The translator is made and
 * loaded once, on the first switch to German, and the load's result is kept, so after a failed
 * load no later switch installs it.
 */
#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QtTranslation::QtTranslation() = default;

QtTranslation::~QtTranslation() {
    // Takes the translator out of the application before m_translator frees it.
    follow(0);
}

void QtTranslation::follow(qint16 language) {
    const bool wanted = language == 1;
    if (wanted == m_installed)
        return;
    if (!wanted) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_installed = false;
        return;
    }
    if (!m_translator) {
        m_translator = std::make_unique<QTranslator>();
        // qtbase_de.qm of the Qt the program runs with (Debian: qt6-translations-l10n).
        m_loaded = m_translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    if (m_loaded)
        m_installed = QCoreApplication::installTranslator(m_translator.get());
}

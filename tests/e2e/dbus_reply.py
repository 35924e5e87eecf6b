"""Reads what `dbus-send --print-reply` printed and writes the reply's values as one JSON array.

Arrays become lists, structs lists, dict entries [key, value] pairs, variants their value. Strings are
printed by dbus-send between quotes without escapes; they are read up to the quote that ends the line.
"""
import json
import re
import sys

SCALAR = re.compile(
    r'(?:(?:string|object path|signature) "(?P<s>[^\n]*)"(?=\s*\n|\s*$))'
    r"|(?:(?:u?int16|u?int32|u?int64|byte) (?P<i>-?\d+))"
    r"|(?:double (?P<d>\S+))"
    r"|(?:boolean (?P<b>true|false))"
)


class Reader:
    def __init__(self, text):
        self.text = text
        self.pos = 0

    def skip(self):
        while self.pos < len(self.text) and self.text[self.pos].isspace():
            self.pos += 1

    def take(self, word):
        self.skip()
        if self.text.startswith(word, self.pos):
            self.pos += len(word)
            return True
        return False

    def value(self):
        self.skip()
        if self.take("variant"):
            return self.value()
        if self.take("array ["):
            return self.items("]")
        if self.take("struct {"):
            return self.items("}")
        if self.take("dict entry("):
            return self.items(")")
        m = SCALAR.match(self.text, self.pos)
        if not m:
            raise ValueError("cannot read: " + self.text[self.pos : self.pos + 60])
        self.pos = m.end()
        if m.group("s") is not None:
            return m.group("s")
        if m.group("i") is not None:
            return int(m.group("i"))
        if m.group("d") is not None:
            return float(m.group("d"))
        return m.group("b") == "true"

    def items(self, end):
        out = []
        while not self.take(end):
            out.append(self.value())
        return out


def main():
    text = sys.stdin.read()
    if not text.startswith("method return"):
        sys.exit(1)
    reader = Reader(text.split("\n", 1)[1] if "\n" in text else "")
    values = []
    reader.skip()
    while reader.pos < len(reader.text):
        values.append(reader.value())
        reader.skip()
    json.dump(values, sys.stdout, ensure_ascii=False)


main()

#!/usr/bin/env python3
"""Writes Sources/MailCore/HTMLEntityTable.cpp: every named character reference of HTML
(the WHATWG table, as Python's html.entities.html5 holds it) with its text.

usage: scripts/html-entity-table.py > Sources/MailCore/HTMLEntityTable.cpp
"""
import html.entities
import sys


def literal(text):
    out = []
    for byte in text.encode("utf-8"):
        c = chr(byte)
        # Octal escapes have at most three digits, so a digit after one stays a digit.
        out.append(c if byte < 0x80 and c.isprintable() and c not in '"\\?' else "\\%03o" % byte)
    return '"' + "".join(out) + '"'


rows = sorted(html.entities.html5.items())
print("// Every named character reference of HTML with its text: the WHATWG table HTML parsers use,")
print("// %d names, the legacy forms without \";\" among them, sorted by name. Written by" % len(rows))
print("// scripts/html-entity-table.py from Python %d.%d's html.entities.html5; do not edit." % sys.version_info[:2])
print('#include "MailCore/HTMLEntityTable.h"')
print()
print("namespace vb::HTMLText {")
print()
print("const std::array<NamedReference, %d> namedReferences{{" % len(rows))
for name, text in rows:
    print("    {%s, %s}," % (literal(name), literal(text)))
print("}};")
print()
print("}  // namespace vb::HTMLText")

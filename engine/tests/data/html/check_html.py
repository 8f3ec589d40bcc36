#!/usr/bin/env python3
"""Strict checks of exported pages read from stdin (separated by NUL bytes): balanced elements, known entities,
block elements never inside <p>, list items only inside lists, table rows only in tables, cells only in rows
and no text or other elements between them; with --xhtml also XML
well-formedness. Prints one line per fault and exits 1 when there is any."""
import html.entities
import re
import sys
import xml.etree.ElementTree as ET
from html.parser import HTMLParser

VOID = {"br", "hr", "img", "meta", "link", "input", "col", "area", "base", "param"}
BLOCK = {"p", "div", "ul", "ol", "table", "hr", "li"}


class Checker(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.stack, self.errors = [], []

    def handle_starttag(self, tag, attrs):
        if "p" in self.stack and tag in BLOCK:
            self.errors.append(f"<{tag}> inside <p>")
        if tag == "li" and (not self.stack or self.stack[-1] not in ("ul", "ol")):
            self.errors.append(f"<li> inside {self.stack[-1:] or 'nothing'}")
        parent = self.stack[-1] if self.stack else None
        if tag == "tr" and parent not in ("table", "tbody", "thead", "tfoot"):
            self.errors.append(f"<tr> inside {parent}")
        if tag in ("td", "th") and parent != "tr":
            self.errors.append(f"<{tag}> inside {parent}")
        if parent in ("table", "tbody", "thead", "tfoot") and tag not in ("tr", "tbody", "thead", "tfoot", "caption", "col", "colgroup"):
            self.errors.append(f"<{tag}> directly inside <{parent}>")
        if parent == "tr" and tag not in ("td", "th"):
            self.errors.append(f"<{tag}> directly inside <tr>")
        if tag in ("ul", "ol") and self.stack and self.stack[-1] in ("ul", "ol"):
            self.errors.append(f"<{tag}> directly inside <{self.stack[-1]}>")
        if tag not in VOID:
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        if tag not in VOID:
            self.errors.append(f"<{tag} /> is not an empty element")

    def handle_endtag(self, tag):
        if tag in VOID:
            self.errors.append(f"</{tag}>")
        elif not self.stack or self.stack[-1] != tag:
            self.errors.append(f"</{tag}> while {self.stack} are open")
        else:
            self.stack.pop()

    def handle_entityref(self, name):
        if name not in html.entities.name2codepoint:
            self.errors.append(f"unknown entity &{name};")

    def handle_data(self, data):
        if self.stack and self.stack[-1] in ("style", "script"):
            return
        if self.stack and self.stack[-1] in ("table", "tbody", "thead", "tfoot", "tr") and data.strip():
            self.errors.append(f"text {data.strip()!r} directly inside <{self.stack[-1]}>")
        if "<" in data or ">" in data:
            self.errors.append(f"raw bracket in text {data!r}")


def check(page, xhtml):
    c = Checker()
    c.feed(page)
    c.close()
    if c.stack:
        c.errors.append(f"left open: {c.stack}")
    if xhtml:
        body = re.sub(r"<!DOCTYPE[^>]*>", "", page)
        body = re.sub(r"&([A-Za-z][A-Za-z0-9]*);",
                      lambda m: f"&#{html.entities.name2codepoint[m.group(1)]};"
                      if m.group(1) in html.entities.name2codepoint and m.group(1) not in ("amp", "lt", "gt", "quot")
                      else m.group(0), body)
        try:
            ET.fromstring(body.encode("utf-8"))
        except ET.ParseError as e:
            c.errors.append(f"not well-formed XML: {e}")
    return c.errors


def main():
    # Several pages may come separated by NUL bytes; each is checked on its own.
    pages = sys.stdin.buffer.read().decode("utf-8", errors="replace").split("\0")
    errors = []
    for i, page in enumerate(pages):
        errors += [f"page {i}: {e}" if len(pages) > 1 else e for e in check(page, "--xhtml" in sys.argv)]
    for e in errors:
        print(e)
    sys.exit(1 if errors else 0)


main()

#!/usr/bin/env python3
"""Compares two JSON reports of the installation check: the same sections,
the same lines (mark and text, in order) and the same verdict. The game
folder's own path and the facts (which hold paths of each system) are left
out. Prints the differences; exit code 1 when there are any."""
import json
import sys


def findings(path):
    with open(path, encoding="utf-8") as file:
        report = json.load(file)
    lines = []
    for section in report["sections"]:
        for line in section["lines"]:
            lines.append((section["title"], line["mark"], line["text"]))
    verdict = report["verdict"]
    return lines, (verdict["mark"], verdict["text"], verdict["exitCode"])


def main():
    linux, wine = findings(sys.argv[1]), findings(sys.argv[2])
    if linux == wine:
        return 0
    linux_lines, wine_lines = set(linux[0]), set(wine[0])
    for line in linux[0]:
        if line not in wine_lines:
            print("only on Linux:", line)
    for line in wine[0]:
        if line not in linux_lines:
            print("only under Wine:", line)
    if linux[1] != wine[1]:
        print("verdicts:", linux[1], wine[1])
    if linux_lines == wine_lines and linux[1] == wine[1]:
        print("the same lines in another order")
    return 1


sys.exit(main())

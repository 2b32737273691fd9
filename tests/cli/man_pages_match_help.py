#!/usr/bin/env python3
"""Each manual page is true to its program's --help: the same commands and options, each
with the same arguments, and the same exit statuses; and groff formats it without a warning.

    man_pages_match_help.py GROFF PAGE=PROGRAM...
"""
import re
import subprocess
import sys


def help_items(text):
    """The items of --help's "Commands:" and "Options:": "get [LINE...]", "-h, --help"."""
    items, listing = set(), False
    for line in text.splitlines():
        if re.match(r"^\S.*:$", line):
            listing = line in ("Commands:", "Options:")
        elif not line.strip() or not line.startswith(" "):
            listing = False
        elif listing and re.match(r"^  \S", line):
            items.add(re.split(r"\s{2,}", line.strip())[0])
    return items


def help_exit_statuses(text):
    """The statuses listed under --help's "Exit status:", one an item: "  0  done"."""
    listing = text[text.index("Exit status:\n") + len("Exit status:\n"):]
    return set(re.findall(r"^  (\d)  ", listing.split("\n\n")[0], re.MULTILINE))


def plain(roff):
    """A line of roff as it reads: fonts and escapes gone, macro arguments joined."""
    text = re.sub(r"^\.(?:B|I|BR|IR|RB|RI)\s+", "", roff)
    text = re.sub(r"\\f[BIRP]", "", text).replace("\\-", "-").replace("\\(dq", '"')
    return text.replace('"', "") if roff.startswith(".") else text


def page_sections(page):
    """Section name -> the tags of its .TP items, as they read."""
    sections, name, lines = {}, None, page.splitlines()
    for i, line in enumerate(lines):
        if line.startswith(".SH "):
            name = line[4:].strip().strip('"')
            sections[name] = set()
        elif line.startswith(".TP") and name and i + 1 < len(lines):
            sections[name].add(plain(lines[i + 1]).strip())
    return sections


def main():
    groff = sys.argv[1]
    failures = []
    for pair in sys.argv[2:]:
        page_path, program = pair.split("=", 1)
        with open(page_path, encoding="utf-8") as page_file:
            page = page_file.read()
        usage = subprocess.run([program, "--help"], capture_output=True, text=True, check=True)
        sections = page_sections(page)
        want, have = help_items(usage.stdout), sections.get("COMMANDS", set()) | sections.get(
            "OPTIONS", set())
        if not want or want != have:
            failures.append(f"{page_path}: commands and options differ from --help:\n"
                            f"  only in --help: {sorted(want - have)}\n"
                            f"  only in the page: {sorted(have - want)}")
        want, have = help_exit_statuses(usage.stdout), sections.get("EXIT STATUS", set())
        if want != have:
            failures.append(f"{page_path}: exit statuses {sorted(have)}, --help says "
                            f"{sorted(want)}")
        checked = subprocess.run([groff, "-man", "-ww", "-z", page_path], capture_output=True,
                                 text=True)
        if checked.returncode != 0 or checked.stderr:
            failures.append(f"{page_path}: groff says:\n{checked.stderr}")
    print("\n".join(failures) or "the manual pages are true to --help")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

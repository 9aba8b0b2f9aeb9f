#!/usr/bin/env python3
"""Checks the software-centre entry and the desktop entry as package tools read them.

check-packaging.py METAINFO DESKTOP_ENTRY SCREENSHOT_DIR VERSION LANGUAGE...

The metainfo file must pass `appstreamcli validate --pedantic` (without network checks) without a
single remark, not even a pedantic hint; name the desktop entry it launches and both programs;
hold a release of the project's VERSION; and show only screenshots of SCREENSHOT_DIR, at their
real sizes. Every text a person reads in either file
(summary, description, captions, release notes; the desktop entry's GenericName, Comment,
Keywords and action names) must have a translation in every shipped LANGUAGE.
"""
import configparser
import pathlib
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def png_size(path):
    with open(path, "rb") as image:
        header = image.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", header[16:24])


def untranslated_texts(parent, tag, languages):
    """Each untranslated text among the TAG children of PARENT: the English ones (no xml:lang)
    pair with the translations that follow them, up to the next English one."""
    problems = []
    group = None
    for child in list(parent):
        if child.tag != tag:
            continue
        if child.get(LANG) is None:
            if group is not None:
                problems += group_problems(*group, languages)
            group = (" ".join((child.text or "").split()), set())
        elif group is not None:
            group[1].add(child.get(LANG))
    if group is not None:
        problems += group_problems(*group, languages)
    return problems


def group_problems(text, translated, languages):
    missing = [language for language in languages if language not in translated]
    return [f'"{text[:60]}" has no translation in {", ".join(missing)}'] if missing else []


def check_metainfo(path, screenshot_dir, version, languages):
    problems = []
    validation = subprocess.run(["appstreamcli", "validate", "--pedantic", "--no-net", str(path)],
                                capture_output=True, text=True)
    remarks = [line for line in validation.stdout.splitlines() if line[:3] in ("E: ", "W: ", "I: ", "P: ")]
    if validation.returncode != 0 or remarks:
        problems.append("appstreamcli validate --pedantic --no-net:\n" + validation.stdout + validation.stderr)
    root = ET.parse(path).getroot()
    if root.findtext("launchable[@type='desktop-id']") != "inklift.desktop":
        problems.append("the launchable is not inklift.desktop")
    binaries = {binary.text for binary in root.iterfind("provides/binary")}
    if binaries != {"inklift", "inklift-recognize"}:
        problems.append(f"provides the binaries {sorted(binaries)}, not inklift and inklift-recognize")
    releases = [release.get("version") for release in root.iterfind("releases/release")]
    if version not in releases:
        problems.append(f"no release {version} among {releases}")
    for image in root.iterfind("screenshots/screenshot/image"):
        name = image.text.rsplit("/", 1)[-1]
        local = pathlib.Path(screenshot_dir) / name
        if not image.text.endswith("/docs/screenshots/" + name) or not local.is_file():
            problems.append(f"the screenshot {image.text} is not one of {screenshot_dir}")
        elif png_size(local) != (int(image.get("width")), int(image.get("height"))):
            problems.append(f"{name} is {png_size(local)}, the entry says {image.get('width')}x{image.get('height')}")
    problems += untranslated_texts(root, "summary", languages)
    for parent, tag in [("description", "p"), ("description/ul", "li"), ("screenshots/screenshot", "caption"),
                        ("releases/release/description", "p")]:
        for element in root.iterfind(parent):
            problems += untranslated_texts(element, tag, languages)
    return problems


def check_desktop_entry(path, languages):
    entry = configparser.RawConfigParser(strict=True, interpolation=None)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    problems = []
    wanted = [("Desktop Entry", key) for key in ("GenericName", "Comment", "Keywords")]
    wanted += [(group, "Name") for group in entry.sections() if group.startswith("Desktop Action ")]
    for group, key in wanted:
        missing = [language for language in languages if f"{key}[{language}]" not in entry[group]]
        if missing:
            problems.append(f"{group} {key} has no translation in {', '.join(missing)}")
    return problems


def main():
    metainfo, desktop_entry, screenshot_dir, version, *languages = sys.argv[1:]
    problems = check_metainfo(metainfo, screenshot_dir, version, languages)
    problems += check_desktop_entry(desktop_entry, languages)
    for problem in problems:
        print(problem)
    print(f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Fails when a shipped translation is incomplete for the texts the sources hold now.

check-translations.py LUPDATE SOURCE_DIR TS_FILE...

The texts are read afresh from SOURCE_DIR with lupdate, so a text added to the code without
running `inklift_lupdate` counts as untranslated. Each text needs a finished translation in every
.ts file (every plural form filled in), with the same placeholders (%1, %2, ..., %n) and the same
number of shortcut markers (a single "&"; "&&" is a plain ampersand) as its source.
"""
import collections
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%(?:n|[1-9][0-9]?)")
MARKER = re.compile(r"&(?!&)")


def messages(path):
    """(context, source, disambiguation) -> message element, for every message of a .ts file."""
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            found[(name, message.findtext("source"), message.findtext("comment") or "")] = message
    return found


def markers(text):
    return len(MARKER.findall(text.replace("&&", "")))


def problems_of(key, message, numerus):
    context, source, _ = key
    where = f'{context}: "{source}"'
    if message is None:
        return [f"{where} has no entry (run the inklift_lupdate target)"]
    translation = message.find("translation")
    if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
        return [f"{where} is not translated"]
    forms = [form.text or "" for form in translation.iter("numerusform")] if numerus else [translation.text or ""]
    if not forms or any(not form.strip() for form in forms):
        return [f"{where} has an empty translation"]
    wanted = collections.Counter(PLACEHOLDER.findall(source))
    found = []
    for form in forms:
        if collections.Counter(PLACEHOLDER.findall(form)) != wanted:
            found.append(f'{where}: "{form}" does not hold the placeholders {sorted(wanted.elements())}')
        if markers(form) != markers(source):
            found.append(f'{where}: "{form}" has {markers(form)} shortcut markers (&), its source {markers(source)}')
    return found


def main():
    lupdate, source_dir, *ts_files = sys.argv[1:]
    with tempfile.TemporaryDirectory() as scratch:
        extracted = pathlib.Path(scratch) / "inklift_en.ts"
        subprocess.run([lupdate, "-silent", "-locations", "none", "-extensions", "cpp,h", source_dir,
                        "-ts", str(extracted)], check=True)
        sources = messages(extracted)
    if not sources:
        print(f"lupdate found no texts in {source_dir}")
        return 1
    failures = []
    for ts_file in ts_files:
        language = pathlib.Path(ts_file).stem.removeprefix("inklift_")
        shipped = messages(ts_file)
        declared = ET.parse(ts_file).getroot().get("language")
        if declared != language:
            failures.append(f"{ts_file}: declares the language {declared!r}, its name says {language!r}")
        for key, source_message in sources.items():
            numerus = source_message.get("numerus") == "yes"
            failures += [f"{language}: {problem}" for problem in problems_of(key, shipped.get(key), numerus)]
    print(f"{len(sources)} texts, {len(ts_files)} languages, {len(failures)} problems")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

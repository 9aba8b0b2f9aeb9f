"""Reading and scoring of crops of real screens, shared by bench/realscreens and bench/appwindows.

A crop is a dict with its "name", the "path" of its PNG, its "language" (a key of TESSERACT) and
its "truth" (the lines it shows). Inklift reads the crops with one process per language, Tesseract
with the crop's own language; `report` prints the figures per language in one shape for both
benchmarks.
"""

import concurrent.futures
import importlib.machinery
import os
import re
import subprocess
import unicodedata
from collections import defaultdict

BENCH = os.path.dirname(os.path.abspath(__file__))
edit_distance = importlib.machinery.SourceFileLoader("bench_run", os.path.join(BENCH, "run")) \
    .load_module().edit_distance

# language: (Tesseract language, the locale of a desktop in that language)
TESSERACT = {
    "english": "eng", "french": "fra", "italian": "ita", "german": "deu", "spanish": "spa", "portuguese": "por",
    "chinese": "chi_sim", "chinese-traditional": "chi_tra", "korean": "kor", "japanese": "jpn", "russian": "rus",
    "ukrainian": "ukr", "thai": "tha", "vietnamese": "vie", "arabic": "ara",
}
LOCALES = {"english": "en_US", "french": "fr_FR", "italian": "it_IT", "german": "de_DE", "spanish": "es_ES",
           "portuguese": "pt_BR", "chinese": "zh_CN", "chinese-traditional": "zh_TW", "korean": "ko_KR",
           "japanese": "ja_JP", "russian": "ru_RU", "ukrainian": "uk_UA", "thai": "th_TH", "vietnamese": "vi_VN",
           "arabic": "ar_SA"}
ENGINES = ("capture", "extraction", "tesseract-right")
PROCESSES_AT_ONCE = 3


def script_of(character):
    if not character.isalpha():
        return None
    name = unicodedata.name(unicodedata.normalize("NFKC", character)[:1] or character, "")
    for prefix, script in (("LATIN", "Latin"), ("CYRILLIC", "Cyrillic"), ("GREEK", "Greek"), ("THAI", "Thai"),
                           ("ARABIC", "Arabic"), ("HANGUL", "Hangul"), ("HIRAGANA", "Kana"), ("KATAKANA", "Kana"),
                           ("CJK", "Han"), ("HEBREW", "Hebrew"), ("ARMENIAN", "Armenian"), ("GEORGIAN", "Georgian"),
                           ("DEVANAGARI", "Devanagari")):
        if name.startswith(prefix):
            return script
    return "other"


def scripts_in(text):
    return {s for s in map(script_of, text) if s}


def foreign_line(truth, text):
    """A line of the text with letters of a script the truth does not hold."""
    held = scripts_in(truth)
    return next((line for line in text.splitlines() if scripts_in(line) - held), None)


def normalise(text):
    return re.sub(r"[\s\u200e\u200f\f]+", "", unicodedata.normalize("NFKC", text))


def read_all(binary, crops, extract, desktop_language, failures):
    """Inklift's texts of the crops, on a desktop in their language or in English."""
    # One process per language, so that what a process read before (the other languages' crops)
    # cannot change a language's figures; a few of them at a time.
    groups = defaultdict(list)
    for index, crop in enumerate(crops):
        groups[crop["language"]].append(index)
    texts = [""] * len(crops)

    def read(language):
        indices = groups[language]
        locale = LOCALES[language if desktop_language else "english"]
        environment = dict(os.environ, LANG=locale + ".UTF-8", LANGUAGE=locale, LC_ALL="")
        result = subprocess.run([binary, *(["--extract"] if extract else []), *[crops[i]["path"] for i in indices]],
                                capture_output=True, env=environment)
        if result.returncode != 0:
            failures.append(f"{'extraction' if extract else 'capture'} of the {language} crops: inklift-recognize "
                            f"exited with status {result.returncode}; the crops it did not read count as empty")
        for i, text in zip(indices, result.stdout.decode("utf-8", "replace").split("\f\n")):
            texts[i] = text

    with concurrent.futures.ThreadPoolExecutor(PROCESSES_AT_ONCE) as pool:
        list(pool.map(read, sorted(groups)))
    return texts


def tesseract(crop):
    result = subprocess.run(["tesseract", crop["path"], "-", "-l", TESSERACT[crop["language"]]], capture_output=True,
                            env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    return result.stdout.decode("utf-8", "replace")


def read_with_every_engine(binary, crops, desktop_language, failures):
    """The texts of the crops from capture, extraction and right-language Tesseract, by engine."""
    capture = read_all(binary, crops, False, desktop_language, failures)
    extraction = read_all(binary, crops, True, desktop_language, failures)
    with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        right = list(pool.map(tesseract, crops))
    return {"capture": capture, "extraction": extraction, "tesseract-right": right}


def report(title, crops, texts, languages, failures, worst=0, groups=()):
    """The report's lines: per language (and all) the CER of each engine, the ratio capture /
    right-language Tesseract, per engine the crops with a line in a script the crop does not hold
    and the empty ones, and the crops Inklift leaves empty although Tesseract reads text there;
    the same per group of crops when GROUPS is given (the group of each crop, in order).
    Then those crops by name and, with WORST, the crops with the most capture errors."""
    rows = defaultdict(lambda: {"crops": 0, "chars": 0, "lost": {e: 0 for e in ENGINES[:2]},
                                **{e: {"errors": 0, "foreign": 0, "empty": 0} for e in ENGINES}})
    details = []
    errors_of_capture = []
    for index, crop in enumerate(crops):
        truth = normalise(crop["truth"])
        tesseract_reads = bool(normalise(texts["tesseract-right"][index]))
        for key in (crop["language"], "all", *([("group", groups[index])] if groups else [])):
            row = rows[key]
            row["crops"] += 1
            row["chars"] += len(truth)
            for engine in ENGINES:
                text = texts[engine][index]
                errors = edit_distance(truth, normalise(text))
                row[engine]["errors"] += errors
                line = foreign_line(crop["truth"], text)
                row[engine]["foreign"] += line is not None
                empty = not normalise(text)
                row[engine]["empty"] += empty
                if engine != "tesseract-right":
                    row["lost"][engine] += empty and tesseract_reads and bool(truth)
                if key == "all" and engine == "capture":
                    errors_of_capture.append((errors, index))
                if key == "all" and engine != "tesseract-right" and (line is not None or empty):
                    details.append(f"  {engine:<10} {crop['name']}: " +
                                   (f"foreign script in {line[:70]!r}" if line is not None else
                                    "nothing read" + (", tesseract reads text" if tesseract_reads else "")))
    def table(heading, keys):
        width = max([20] + [len(k[1]) + 2 for k in keys if isinstance(k, tuple)])
        found = [f"{heading:<{width}}{'crops':>6} " +
                 "".join(f"{'CER ' + e:>21}" for e in ENGINES) + f"{'ratio':>7}  foreign script / empty: " +
                 " ".join(ENGINES) + "   empty where tesseract reads: capture extraction"]
        for key in keys:
            row = rows.get(key)
            if not row:
                continue
            cer = {e: row[e]["errors"] / max(1, row["chars"]) for e in ENGINES}
            ratio = cer["capture"] / cer["tesseract-right"] if cer["tesseract-right"] else float("inf")
            name = key[1] if isinstance(key, tuple) else key
            found.append(f"{name:<{width}}{row['crops']:>6} " + "".join(f"{cer[e]:>21.4f}" for e in ENGINES) +
                         f"{ratio:>7.2f}  " + "  ".join(f"{row[e]['foreign']}/{row[e]['empty']}" for e in ENGINES) +
                         "   " + " ".join(str(row["lost"][e]) for e in ENGINES[:2]))
        return found

    lines = [title, *table("language", [*languages, "all"])]
    if groups:
        lines += ["", *table("group", [("group", g) for g in sorted(set(groups))])]
    lines += [f"Failed processes: {failure}" for failure in failures]
    lines += ["", "Crops with a line in another script, or with nothing read:", *details]
    if worst:
        lines += ["", f"The {worst} crops with the most capture errors (errors, crop; truth, then capture):"]
        for errors, index in sorted(errors_of_capture, key=lambda e: (-e[0], e[1]))[:worst]:
            crop = crops[index]
            lines += [f"  {errors:>4}  {crop['path']}",
                      f"        truth:   {crop['truth'][:200]!r}",
                      f"        capture: {texts['capture'][index][:200]!r}"]
    return lines

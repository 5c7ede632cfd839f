#!/usr/bin/env python3
"""Checks written DOCX files with outside tools.

Usage: docx_check.py FOLDER

Every "NAME.docx" in FOLDER comes with "NAME.expect", texts one per line that
the converted page text must show in that order. Every entry is dated 1980-01-01
00:00, pictures are stored and the rest deflated; xmllint must read every XML
part; one LibreOffice run converts all files to PDF (exit 0, a PDF for each);
pdftotext of each PDF must show the expected texts in order.
"""
import os
import subprocess
import sys
import tempfile
import zipfile


def fail(message):
    print("docx_check: " + message)
    return 1


def check_parts(path):
    problems = 0
    with zipfile.ZipFile(path) as archive:
        if archive.infolist()[0].filename != "[Content_Types].xml":
            problems += fail(f"{path}: the content types are not the first entry")
        for info in archive.infolist():
            stored = info.filename.startswith("word/media/")
            if info.compress_type != (zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED):
                problems += fail(f"{path}: {info.filename} has compression {info.compress_type}")
            if info.date_time != (1980, 1, 1, 0, 0, 0):
                problems += fail(f"{path}: {info.filename} is dated {info.date_time}")
            if not (info.filename.endswith(".xml") or info.filename.endswith(".rels")):
                continue
            run = subprocess.run(["xmllint", "--noout", "-"], input=archive.read(info.filename),
                                 capture_output=True)
            if run.returncode != 0:
                problems += fail(f"{path}: {info.filename}: {run.stderr.decode(errors='replace')}")
    return problems


def main():
    folder = sys.argv[1]
    names = sorted(name[:-5] for name in os.listdir(folder) if name.endswith(".docx"))
    if not names:
        return fail("no fixtures")
    problems = sum(check_parts(os.path.join(folder, name + ".docx")) for name in names)

    out = os.path.join(folder, "pdf")
    with tempfile.TemporaryDirectory(prefix="vorin-soffice-") as profile:
        run = subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless",
                              "--convert-to", "pdf", "--outdir", out]
                             + [os.path.join(folder, name + ".docx") for name in names],
                             capture_output=True, timeout=600)
    if run.returncode != 0:
        return fail(f"soffice exited with {run.returncode}: {run.stderr.decode(errors='replace')}")

    for name in names:
        pdf = os.path.join(out, name + ".pdf")
        if not os.path.exists(pdf):
            problems += fail(f"{name}: no PDF written")
            continue
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True).stdout.decode()
        flat = " ".join(text.split())
        at = 0
        with open(os.path.join(folder, name + ".expect"), encoding="utf-8") as expect:
            for line in expect.read().splitlines():
                if not line:
                    continue
                found = flat.find(line, at)
                if found < 0:
                    problems += fail(f"{name}: {line!r} not found in order in: {flat}")
                    break
                at = found + len(line)
    print(f"docx_check: {len(names)} files, {problems} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

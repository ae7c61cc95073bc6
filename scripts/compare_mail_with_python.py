#!/usr/bin/env python3
"""Reads every message with `tabiro-text reply-start` and with Python's email package
(policy=default), and compares the text of their bodies.

    scripts/compare_mail_with_python.py [--tabiro-text PATH] [--verbose] [FOLDER_OR_FILE ...]

Without folders it reads Python's own email test messages, which Debian ships in
libpython3.11-testsuite, and the test messages of the Go package enmime when they are installed:

    sudo apt-get install libpython3.11-testsuite
    sudo apt-get install golang-github-jhillyerd-enmime-dev    # optional

Any folder of messages (saved .eml files, the test data of other packages) can be given; a file
is taken as a message when it starts with a header field. tabiro-text comes from a build
(build/release or build/test, else give --tabiro-text):

    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
    ninja -C build/release tabiro-text tabiro-text-mail

Python's body is get_body(preferencelist=('plain', 'html')); an HTML body is counted apart,
since the program gives its text and Python its markup. A file whose header names none of
From, To, Subject, Date, Message-ID and Sender (a MIME part, not a message) is refused by the
program on purpose, and counted apart too. Line ends, spaces at the ends of lines
and blank lines at the end do not count. A difference kept on purpose is listed in KEPT with its
reason; the exit status is 1 when any other difference remains.
"""

import argparse
import email
import email.policy
import os
import re
import subprocess
import sys

PYTHON_TESTS = "/usr/lib/python3.11/test/test_email/data"
ENMIME_TESTS = "/usr/share/gocode/src/github.com/jhillyerd/enmime/testdata"
MAIL_FIELDS = ("from", "to", "subject", "date", "message-id", "sender")
TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Differences kept on purpose: the message (its folder and name) and why.
KEPT = {
    "low-quality/incorrect-charset.raw":
        "UTF-8 bytes labelled us-ascii: read as UTF-8 with a note (Python replaces each byte)",
    "mail/mime-bad-content-transfer-encoding.raw":
        "text labelled Base64 that cannot be: as it came, its lines kept (Python joins them)",
}

HEADER_START = re.compile(rb"^(From |[!-9;-~]+[ \t]*:)")


def messages_in(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, _, names in sorted(os.walk(path)):
            for name in sorted(names):
                file = os.path.join(folder, name)
                with open(file, "rb") as f:
                    if HEADER_START.match(f.read(1024)):
                        yield file


def key_of(path):
    return "/".join(path.split(os.sep)[-2:])


def tidy(text):
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    return "\n".join(line.rstrip() for line in lines).rstrip("\n")


def ours(tabiro_text, data):
    """The body reply-start quotes (None when it refuses the message), its notes, and the
    subject its attribution gives."""
    run = subprocess.run(
        [tabiro_text, "reply-start", "--utf8", "--pattern", "%s"],
        input=data,
        capture_output=True,
        env=dict(os.environ, LC_ALL="C.UTF-8"),
    )
    notes = run.stderr.decode("utf-8", "replace").strip()
    if run.returncode != 0:
        return None, notes, None
    lines = run.stdout.decode("utf-8", "replace").replace("\r\n", "\n").split("\n")
    subject, lines = lines[0], lines[2:]
    body = []
    for line in lines:
        body.append(line[2:] if line.startswith("> ") else line[1:] if line.startswith(">") else line)
    return "\n".join(body), notes, subject


def pythons(data):
    """The body's text, its type ('plain', 'html' or None when there is none), and whether the
    header names a sender, recipient, subject, date or message ID."""
    message = email.message_from_bytes(data, policy=email.policy.default)
    part = message.get_body(preferencelist=("plain", "html"))
    if part is None:
        return "", None, names_mail(message)
    try:
        text = part.get_content()
    except (LookupError, UnicodeError):
        payload = part.get_payload(decode=True) or b""
        text = payload.decode("utf-8", "replace")
    if isinstance(text, bytes):
        text = text.decode("utf-8", "replace")
    return text, part.get_content_subtype(), names_mail(message)


def pythons_subject(data):
    try:
        subject = email.message_from_bytes(data, policy=email.policy.default)["subject"]
    except Exception:  # a header Python cannot parse: no subject to compare
        return None
    return None if subject is None else " ".join(str(subject).split())


def names_mail(message):
    return any(name.lower() in MAIL_FIELDS for name in message.keys())


def first_difference(a, b):
    a_lines, b_lines = a.split("\n"), b.split("\n")
    for i in range(max(len(a_lines), len(b_lines))):
        x = a_lines[i] if i < len(a_lines) else "<none>"
        y = b_lines[i] if i < len(b_lines) else "<none>"
        if x != y:
            return f"line {i + 1}: ours {x[:70]!r} / python {y[:70]!r}"
    return ""


def find_tabiro_text(given):
    if given:
        return given
    for build in ("build/release", "build/test"):
        path = os.path.join(TOP, build, "tabiro-text")
        if os.access(path, os.X_OK):
            return path
    sys.exit("no tabiro-text: build it (see the top of this script) or give --tabiro-text")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tabiro-text")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("paths", nargs="*")
    args = parser.parse_args()
    paths = args.paths or [PYTHON_TESTS] + ([ENMIME_TESTS] if os.path.isdir(ENMIME_TESTS) else [])
    for path in paths:
        if not os.path.exists(path):
            sys.exit(f"{path}: not there (Python's tests: sudo apt-get install libpython3.11-testsuite)")
    tabiro_text = find_tabiro_text(args.tabiro_text)

    subjects = {"agree": 0, "differ": 0}
    counts = {"agree": 0, "kept": 0, "differ": 0, "html": 0, "refused": 0, "not mail": 0}
    unexplained = []
    for path in messages_in(paths):
        with open(path, "rb") as f:
            data = f.read()
        key = key_of(path)
        body, notes, subject = ours(tabiro_text, data)
        text, subtype, is_mail = pythons(data)
        if body is None:
            verdict = "refused" if is_mail else "not mail"
            detail = notes
        elif subtype == "html":
            verdict = "html"
            detail = ""
        elif tidy(body) == tidy(text):
            verdict = "agree"
            detail = ""
        else:
            verdict = "kept" if key in KEPT else "differ"
            detail = KEPT.get(key) or first_difference(tidy(body), tidy(text))
        theirs = pythons_subject(data) if subject is not None else None
        if theirs is not None:
            same = " ".join(subject.split()) == theirs
            subjects["agree" if same else "differ"] += 1
            if not same:
                print(f"subject  {key}  ours {subject[:70]!r} / python {theirs[:70]!r}")
        if verdict in ("differ", "refused") and key not in KEPT:
            unexplained.append(f"{key}: {verdict}: {detail}")
        if verdict == "refused" and key in KEPT:
            verdict = "kept"
        counts[verdict] += 1
        if args.verbose or verdict in ("kept", "differ", "refused"):
            print(f"{verdict:8} {key}  {detail}")
    compared = counts["agree"] + counts["kept"] + counts["differ"] + counts["refused"]
    print(
        f"\n{compared} messages with a plain-text body (or none) compared: {counts['agree']} agree,"
        f" {counts['kept']} differ on purpose (KEPT), {counts['differ']} differ, "
        f"{counts['refused']} refused; not compared: {counts['html']} HTML bodies, "
        f"{counts['not mail']} MIME parts without a mail header (refused on purpose)"
    )
    if compared:
        print(f"agreement {100.0 * counts['agree'] / compared:.1f} %, "
              f"with the kept differences {100.0 * (counts['agree'] + counts['kept']) / compared:.1f} %")
    print(f"subjects (told, not failed on): {subjects['agree']} agree, {subjects['differ']} differ")
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Makes, one at a time, the slips a developer makes in the lines a change touched, and tells
which of them no test catches.

    scripts/mutation_check.py ROOM [--base REV] [--build DIR] [--filter GTEST_FILTER]
                              [--limit N] [--sample N [--seed S]] [--list] [--file PATH]
                              [--jobs N] [--timeout SECONDS]

ROOM is a folder of src/ ("mail" or "src/mail"). The lines are those `git diff BASE` shows
added or changed under it (the working tree against BASE; BASE defaults to the merge base with
main). On each line it tries: a relational operator moved by one (< <=, > >=), == and !=
swapped, && and || swapped, one side of && or || dropped, an if's condition made always true,
an integer or an index moved by one (+1, -1), an early return before a statement, and the
statement swapped with the next one. Each slip is written into the file, the test programs that
hold the room's tests are rebuilt with ninja in the build folder (a sanitizer build as
CONTRIBUTING.md configures it, default build/test), the room's tests run (the suites of
tests/ROOM unless --filter says otherwise), and the file is restored. A slip that does not
build is not counted. The survivors are listed with file:line and the slip; the exit status
is 1 when any survived.

The file is always restored: a copy stands in .mutation_check_backup/ while a slip is in
place, and a run that was interrupted (even killed) restores it at its next start, unless the
file changed since. The build folder is rebuilt from the restored sources at the end. This is
slow (a rebuild and a test run per slip): give --limit, --sample or --file on a shared
machine. Python 3, standard library only.
"""

import argparse
import fcntl
import hashlib
import json
import os
import random
import re
import signal
import subprocess
import sys
import time
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent
BACKUP = TOP / ".mutation_check_backup"

# --- Keeping the sources whole ----------------------------------------------------------------


def write_atomically(path, data):
    temporary = path.with_name("." + path.name + ".mutation-restore")
    temporary.write_bytes(data)
    os.replace(temporary, path)


def hold_the_lock():
    """One run at a time in a tree: a second would restore the first one's slip under it."""
    lock = open(TOP / ".mutation_check.lock", "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        sys.exit("another mutation check is running in this tree")
    return lock


def restore_leftover():
    """Puts back a file an earlier run left with a slip in it."""
    record = BACKUP / "record.json"
    if not record.exists():
        return
    kept = json.loads(record.read_text())
    target = TOP / kept["path"]
    current = target.read_bytes() if target.exists() else b""
    if hashlib.sha256(current).hexdigest() == kept["slip"]:
        write_atomically(target, (BACKUP / "original").read_bytes())
        print(f"restored {kept['path']} from a run that was interrupted", file=sys.stderr)
    else:
        # Changed since the slip was made: someone's edits, which a copy must not undo.
        print(f"{kept['path']} changed since an interrupted run made a slip in it: left as it "
              f"is", file=sys.stderr)
    clear_backup()


def clear_backup():
    for name in ("record.json", "original"):
        (BACKUP / name).unlink(missing_ok=True)
    if BACKUP.exists():
        BACKUP.rmdir()


class SlipInPlace:
    """The file with one slip in it, for the time of a `with`; the original comes back even when
    the run is interrupted."""

    def __init__(self, path, original, mutated):
        self.path, self.original, self.mutated = path, original, mutated

    def __enter__(self):
        BACKUP.mkdir(exist_ok=True)
        write_atomically(BACKUP / "original", self.original)
        # The record last: without it a leftover copy is only a copy.
        record = {"path": str(self.path.relative_to(TOP)),
                  "slip": hashlib.sha256(self.mutated).hexdigest()}
        write_atomically(BACKUP / "record.json", json.dumps(record).encode())
        write_atomically(self.path, self.mutated)
        return self

    def __exit__(self, *exc):
        write_atomically(self.path, self.original)
        clear_backup()
        return False


def raise_on_signal(signum, frame):
    raise KeyboardInterrupt(f"signal {signum}")


# --- Running the build and the tests ----------------------------------------------------------


def run(command, timeout, env=None):
    """Runs a command in a process group of its own; (exit status or None on timeout, output)."""
    process = subprocess.Popen(command, cwd=TOP, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, errors="replace",
                               start_new_session=True, env=env)
    try:
        output, _ = process.communicate(timeout=timeout)
        return process.returncode, output
    except subprocess.TimeoutExpired:
        kill_group(process)
        return None, ""
    except BaseException:
        kill_group(process)
        raise


def kill_group(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def test_programs():
    """Each test program of tests/CMakeLists.txt with the test files it is built from."""
    text = (TOP / "tests" / "CMakeLists.txt").read_text()
    programs = {}
    for match in re.finditer(r"add_executable\((\w+)\s+([^)]*)\)", text):
        programs[match.group(1)] = set(match.group(2).split())
    return programs


SUITE = re.compile(r"^\s*TEST(?:_F|_P)?\(\s*(\w+)\s*,", re.M)


def room_tests(room, filter_given):
    """[(program, gtest filter)] for the room: its test files' suites in each program."""
    plan = []
    for program, sources in sorted(test_programs().items()):
        mine = sorted(s for s in sources if s.startswith(room + "/"))
        if not mine:
            continue
        if filter_given:
            plan.append((program, filter_given))
            continue
        suites = set()
        for source in mine:
            suites.update(SUITE.findall((TOP / "tests" / source).read_text()))
        # A parameterised suite runs under its instantiation's prefix.
        plan.append((program, ":".join(f"{s}.*:*/{s}.*" for s in sorted(suites))))
    return plan


# --- Finding the changed lines and the slips --------------------------------------------------


def merge_base():
    code, output = run(["git", "merge-base", "HEAD", "main"], 60)
    if code != 0:
        sys.exit("no merge base with main: give --base")
    return output.strip()


def changed_lines(base, folder):
    """{path: sorted line numbers} added or changed since `base`, in the working tree."""
    code, output = run(["git", "diff", "-U0", "--no-color", base, "--", folder], 120)
    if code != 0:
        sys.exit(f"git diff failed:\n{output}")
    lines, path = {}, None
    for line in output.splitlines():
        if line.startswith("+++ "):
            name = line[4:]
            path = name[2:] if name.startswith("b/") else None
        elif line.startswith("@@") and path:
            match = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", line)
            start, count = int(match.group(1)), int(match.group(2) or 1)
            lines.setdefault(path, set()).update(range(start, start + count))
    return {p: sorted(n) for p, n in lines.items() if p.endswith((".cpp", ".h"))}


def code_part(line):
    """The line with its strings, characters and comment blanked, so no slip lands there."""
    out, quote, i = [], None, 0
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                out.append("  ")
                i += 2
                continue
            out.append(" " if c != quote else c)
            if c == quote:
                quote = None
        elif c in "\"'":
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and line[i - 1].isalnum() and line[i + 1:i + 2].isalnum():
                out.append(c)
            else:
                quote = c
                out.append(c)
        elif line.startswith("//", i):
            out.append(" " * (len(line) - i))
            break
        else:
            out.append(c)
        i += 1
    return "".join(out)[:len(line)]


RELATIONAL = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "==", "&&": "||",
              "||": "&&"}


def operand_bounds(code, at, width):
    """Where the operands on either side of the operator at `at` begin and end: the nearest
    && or || or unmatched bracket at the same depth."""
    def scan(position, step):
        depth = 0
        while 0 <= position < len(code):
            c = code[position]
            if c in "([{" if step < 0 else c in ")]}":
                if depth == 0:
                    return position - step
                depth -= 1
            elif c in ")]}" if step < 0 else c in "([{":
                depth += 1
            elif depth == 0 and code[position:position + 2] in ("&&", "||"):
                return position - 2 if step > 0 else position + 3  # past the space between
            elif depth == 0 and c in ";,?:" and "::" not in code[position - 1:position + 2]:
                return position - step
            elif depth == 0 and c == "=" and code[position - 1] not in "=<>!" and \
                    code[position + 1] != "=":
                return position - step  # an assignment's value
            position += step
        return position - step

    left = scan(at - 1, -1)
    right = scan(at + width, 1)
    keyword = re.match(r"\s*return\s", code[left:])
    if keyword:
        left += keyword.end()
    return left, right


def matching_paren(code, opening):
    depth = 0
    for position in range(opening, len(code)):
        if code[position] == "(":
            depth += 1
        elif code[position] == ")":
            depth -= 1
            if depth == 0:
                return position
    return None


CONTROL = ("if ", "if(", "for ", "while ", "else", "switch ", "do ", "try", "}", "case ")


def early_return(lines, index):
    """The return that ends the function holding line `index` early: "return;" in one that
    returns nothing, "return {};" in one that returns a value; "" in a lambda; None outside a
    function (a class's members, a namespace) or where its head is not found."""
    indent = len(lines[index]) - len(lines[index].lstrip())
    for above in range(index - 1, -1, -1):
        text = code_part(lines[above]).rstrip()
        depth = len(text) - len(text.lstrip())
        if not text.strip() or depth >= indent:
            continue
        indent = depth
        head = text.strip()
        if head.startswith(CONTROL):
            continue
        # The head may go on over lines ("Name(args,\n    more) {").
        k = above
        while not head.endswith("{") and k + 1 < index:
            k += 1
            head += " " + code_part(lines[k]).strip()
        if not head.endswith("{"):
            continue
        if re.search(r"\]\s*\(", head):
            return ""  # a lambda's body: what it returns is not known here
        if "(" not in head:
            return None  # a class, a namespace
        words = head.split("(")[0].split()
        if len(words) <= 1 or "void" in words[:-1] or "~" in words[-1]:
            return "return;"  # nothing returned, or a constructor
        return "return {};"
    return None


def slips_of_line(lines, index):
    """[(description, new lines)] for the line at `index` (0-based)."""
    line = lines[index]
    code = code_part(line)
    stripped = code.strip()
    if not stripped or stripped.startswith(("#", "//", "*", "/*")):
        return []
    found = []

    def replaced(start, end, text, description):
        new = list(lines)
        new[index] = line[:start] + text + line[end:]
        if all(new != other for _, other in found):  # two ways to one text count once
            found.append((description, new))

    for match in re.finditer(r" (<=|>=|==|!=|&&|\|\||<|>)(?= |\n|$)", code):
        old = match.group(1)
        replaced(match.start(1), match.end(1), RELATIONAL[old],
                 f"'{old}' -> '{RELATIONAL[old]}'")
    for match in re.finditer(r" (&&|\|\|)(?= |\n|$)", code):
        left, right = operand_bounds(code, match.start(1), 2)
        operator = match.group(1)
        dropped_left = line[left:match.start()].strip()
        dropped_right = line[match.end():right + 1].strip()
        if dropped_left:
            replaced(left, match.end() + 1, "", f"dropped '{dropped_left} {operator}'")
        if dropped_right:
            replaced(match.start(), right + 1, "", f"dropped '{operator} {dropped_right}'")
    for match in re.finditer(r"\b(if|while) \(", code):
        closing = matching_paren(code, match.end() - 1)
        condition = line[match.end():closing] if closing else ""
        if closing and condition.strip() not in ("true", "false") and ";" not in condition:
            replaced(match.end(), closing, "true", f"{match.group(1)} ({condition.strip()}) -> "
                     f"{match.group(1)} (true)")
    for match in re.finditer(r"(?<![\w.'])(\d+)(u|U|z|uz|UZ|ull|ULL|ll|LL|l|L)?(?![\w.'])", code):
        value = int(match.group(1))
        for delta in (1, -1):
            if value + delta < 0:
                continue
            replaced(match.start(1), match.end(1), str(value + delta),
                     f"{value} -> {value + delta}")
    for match in re.finditer(r"(?<![\w.'])0[xX]([0-9A-Fa-f]+)(?![\w.'])", code):
        value = int(match.group(1), 16)
        upper = match.group(1) == match.group(1).upper()
        for delta in (1, -1):
            if value + delta < 0:
                continue
            digits = f"{value + delta:0{len(match.group(1))}{'X' if upper else 'x'}}"
            replaced(match.start(1), match.end(1), digits,
                     f"{match.group(0)} -> 0x{digits}")
    for match in re.finditer(r"\w\[", code):
        closing = code.find("]", match.end())
        inside = line[match.end():closing]
        if closing > match.end() and "[" not in inside and not inside.strip().isdigit():
            for sign in ("+", "-"):
                replaced(match.end(), closing, f"{inside} {sign} 1",
                         f"index [{inside}] -> [{inside} {sign} 1]")
    starts_statement = (line.startswith(" ") and not stripped.startswith(
        ("}", "{", "case ", "default:", "else", "public:", "private:", "protected:", ":", ")",
         "return", "&&", "||", "?", "+", "-", "<<", ".")) and
        stripped.endswith((";", "{")) and index > 0 and
        code_part(lines[index - 1]).rstrip().endswith((";", "{", "}")))
    statement = early_return(lines, index) if starts_statement else None
    if statement:
        indent = line[:len(line) - len(line.lstrip())]
        new = list(lines)
        new.insert(index, indent + statement + "\n")
        found.append((f"early return ('{statement}') before this line", new))
    # Members of a class swapped are the same class: only statements of a body are swapped.
    if (starts_statement and statement is not None and stripped.endswith(";") and
            index + 1 < len(lines)):
        following = lines[index + 1]
        next_code = code_part(following).strip()
        same_indent = (len(following) - len(following.lstrip())
                       == len(line) - len(line.lstrip()))
        declared = re.match(r"\s*[\w:<>*&, ]*?\b(\w+)\s*(?:=[^=]|\{)", code)
        uses_it = declared and re.search(rf"\b{declared.group(1)}\b", next_code)
        if (same_indent and next_code.endswith(";") and not uses_it and
                not next_code.startswith(("return", "}", "case ", "break", "continue"))):
            new = list(lines)
            new[index], new[index + 1] = following, line
            found.append(("swapped with the next statement", new))
    return found


# --- The run ----------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("room", help="a folder of src/ (mail, files, history, cli, …)")
    parser.add_argument("--base", help="the revision to diff against (default: merge base "
                        "with main)")
    parser.add_argument("--build", default="build/test", help="the ninja build folder")
    parser.add_argument("--filter", help="a gtest filter instead of the room's suites")
    parser.add_argument("--file", help="only this file of the room")
    parser.add_argument("--limit", type=int, help="stop after this many slips that built")
    parser.add_argument("--sample", type=int, help="only so many slips, chosen at random")
    parser.add_argument("--seed", type=int, default=1, help="the sample's seed (default 1)")
    parser.add_argument("--jobs", type=int, default=2, help="ninja's jobs (default 2)")
    parser.add_argument("--timeout", type=int, default=900, help="seconds a test run may take")
    parser.add_argument("--list", action="store_true", help="list the slips, run nothing")
    args = parser.parse_args()

    signal.signal(signal.SIGTERM, raise_on_signal)
    signal.signal(signal.SIGHUP, raise_on_signal)
    lock = hold_the_lock()  # held until the process ends
    restore_leftover()

    room = args.room.removeprefix("src/").strip("/")
    if not (TOP / "src" / room).is_dir():
        sys.exit(f"no folder src/{room}")
    base = args.base or merge_base()
    changed = changed_lines(base, f"src/{room}")
    if args.file:
        changed = {p: n for p, n in changed.items() if p == args.file or p.endswith(args.file)}
    plan = room_tests(room, args.filter)
    if not plan and not args.list:
        sys.exit(f"no test program holds tests/{room}: give --filter with tests of another room")
    build = TOP / args.build
    programs = [(program, build / "tests" / program, gtest) for program, gtest in plan]

    slips = []
    for path, numbers in sorted(changed.items()):
        lines = (TOP / path).read_text().splitlines(keepends=True)
        for number in numbers:
            if number <= len(lines):
                for description, new in slips_of_line(lines, number - 1):
                    slips.append((path, number, description, "".join(new).encode()))
    print(f"{len(changed)} files, {sum(len(n) for n in changed.values())} lines changed since "
          f"{base[:12]}, {len(slips)} slips", flush=True)
    if args.sample is not None and args.sample < len(slips):
        chosen = sorted(random.Random(args.seed).sample(range(len(slips)), args.sample))
        slips = [slips[k] for k in chosen]
        print(f"a sample of {len(slips)} (seed {args.seed})", flush=True)
    if args.list:
        for path, number, description, _ in slips:
            print(f"{path}:{number}: {description}")
        return 0
    if not slips:
        return 0

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    ninja = ["ninja", "-C", str(build), f"-j{args.jobs}"]
    built = caught = 0
    survivors = []
    started = time.monotonic()
    try:
        for path, number, description, mutated in slips:
            if args.limit is not None and built >= args.limit:
                break
            source = TOP / path
            with SlipInPlace(source, source.read_bytes(), mutated):
                code, _ = run(ninja + [p for p, _, _ in programs], 1800)
                if code != 0:
                    print(f"{path}:{number}: {description}: does not build", flush=True)
                    continue
                built += 1
                verdict = "SURVIVED"
                for _, binary, gtest in programs:
                    status, _ = run([str(binary), f"--gtest_filter={gtest}"], args.timeout, env)
                    if status != 0:
                        verdict = "caught" if status is not None else "caught (timed out)"
                        break
            if verdict == "SURVIVED":
                survivors.append(f"{path}:{number}: {description}")
            else:
                caught += 1
            print(f"{path}:{number}: {description}: {verdict}", flush=True)
    except KeyboardInterrupt:
        print("interrupted: the source is restored", file=sys.stderr)
        return 130
    # The build folder back to the sources as they are (ninja would see to it at its next run).
    run(ninja + [p for p, _, _ in programs], 1800)
    minutes = (time.monotonic() - started) / 60
    share = f"{100 * caught / built:.0f}%" if built else "-"
    print(f"\n{built} slips built, {caught} caught, {len(survivors)} survived ({share} caught), "
          f"{minutes:.1f} min")
    for survivor in survivors:
        print(f"survivor: {survivor}")
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())

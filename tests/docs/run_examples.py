#!/usr/bin/env python3
"""Runs every script example of the README and docs/*.md as written.

An example is a fenced block marked `script`. A first line `# twinspot OPTIONS`
names program options for it (only --scene and --setting); otherwise the run
starts where the program does, at the consent dialog. Each runs headless on a
fixed step with fresh per-user folders, in a folder of its own (so a relative
screenshot lands there), and must end with exit code 0.
    run_examples.py PROGRAM SOURCE_ROOT
"""
import glob
import os
import re
import shlex
import subprocess
import sys
import tempfile

ALLOWED = {"--scene", "--setting"}


def examples(root):
    files = [os.path.join(root, "README.md")] + sorted(glob.glob(os.path.join(root, "docs", "*.md")))
    for path in files:
        lines = open(path, encoding="utf-8").read().split("\n")
        i = 0
        while i < len(lines):
            if re.fullmatch(r"```script\s*", lines[i]):
                start = i + 1
                j = start
                while j < len(lines) and lines[j].strip() != "```":
                    j += 1
                yield os.path.relpath(path, root), start + 1, lines[start:j]
                i = j
            i += 1


def options(body):
    if body and body[0].startswith("# twinspot"):
        args = shlex.split(body[0][len("# twinspot"):])
        for k in range(0, len(args), 2):
            if args[k] not in ALLOWED or k + 1 >= len(args):
                raise ValueError(f"option {args[k]!r} is not one an example may set")
        return args
    return []


def main():
    program, root = sys.argv[1], sys.argv[2]
    failures, count = 0, 0
    for where, line, body in examples(root):
        count += 1
        name = f"{where}:{line}"
        with tempfile.TemporaryDirectory(prefix="twinspot-example.") as work:
            script = os.path.join(work, "example.txt")
            with open(script, "w", encoding="utf-8") as f:
                f.write("\n".join(body) + "\n")
            try:
                extra = options(body)
            except ValueError as e:
                print(f"FAIL {name}: {e}")
                failures += 1
                continue
            cmd = [program, "--headless", "--fixed-step", "0.05", "--data-dir", os.path.join(work, "data"),
                   "--cache-dir", os.path.join(work, "cache"), *extra, "--script", script]
            try:
                run = subprocess.run(cmd, cwd=work, capture_output=True, text=True, timeout=240)
            except subprocess.TimeoutExpired:
                print(f"FAIL {name}: still running after 240 s")
                failures += 1
                continue
            if run.returncode != 0:
                print(f"FAIL {name}: exit {run.returncode}\n{run.stdout[-2000:]}{run.stderr[-2000:]}")
                failures += 1
            else:
                print(f"ok   {name}")
    if count == 0:
        print("no script examples found")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

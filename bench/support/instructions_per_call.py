#!/usr/bin/env python3
"""Instructions per call of a function in a callgrind profile: the sum of the inclusive
instruction counts of all its call sites divided by the number of calls.

Usage: instructions_per_call.py CALLGRIND_OUT FUNCTION_NAME_PREFIX
Prints one number; exits 1 when the function was never called."""
import re
import sys


def instructions_per_call(path, prefix):
    names = {}
    calls = 0
    cost = 0
    pending = None  # calls of the current call site, when its callee matches
    with open(path) as profile:
        for line in profile:
            if line.startswith("cfn="):
                m = re.match(r"cfn=\((\d+)\)(?: (.*))?", line.rstrip("\n"))
                if m.group(2) is not None:
                    names[m.group(1)] = m.group(2)
                callee = names.get(m.group(1), "")
                pending = callee.startswith(prefix)
            elif line.startswith("fn="):
                m = re.match(r"fn=\((\d+)\)(?: (.*))?", line.rstrip("\n"))
                if m.group(2) is not None:
                    names[m.group(1)] = m.group(2)
            elif line.startswith("calls=") and pending:
                calls += int(line.split("=")[1].split()[0])
                pending = "cost"
            elif pending == "cost":
                cost += int(line.split()[1])
                pending = None
    return calls, cost


if __name__ == "__main__":
    calls, cost = instructions_per_call(sys.argv[1], sys.argv[2])
    if calls == 0:
        sys.exit(1)
    print(f"{cost / calls:.1f}")

#!/usr/bin/env python3
"""Instructions per call in a callgrind profile: for a function, the sum of the inclusive
instruction counts of all its call sites divided by the number of calls.

Usage: instructions_per_call.py CALLGRIND_OUT FUNCTION_NAME_PREFIX
         prints the function's instructions per call; exits 1 when it was never called
       instructions_per_call.py CALLGRIND_OUT --callees-of FUNCTION_NAME_PREFIX
         prints "instructions-per-call<TAB>callee" for every function it calls"""
import re
import sys


def call_costs(path):
    """{(caller, callee): [calls, inclusive instructions]} over the whole profile."""
    names = {}
    costs = {}
    caller = callee = None
    expect = None  # "calls" after a cfn= line, "cost" after a calls= line
    with open(path) as profile:
        for line in profile:
            line = line.rstrip("\n")
            m = re.match(r"(c?fn)=\((\d+)\)(?: (.*))?$", line)
            if m:
                if m.group(3) is not None:
                    names[m.group(2)] = m.group(3)
                if m.group(1) == "fn":
                    caller = names.get(m.group(2), "")
                else:
                    callee = names.get(m.group(2), "")
                    expect = "calls"
            elif expect == "calls" and line.startswith("calls="):
                entry = costs.setdefault((caller, callee), [0, 0])
                entry[0] += int(line.split("=")[1].split()[0])
                expect = "cost"
            elif expect == "cost":
                costs[(caller, callee)][1] += int(line.split()[1])
                expect = None
    return costs


def main():
    costs = call_costs(sys.argv[1])
    if sys.argv[2] == "--callees-of":
        totals = {}
        for (caller, callee), (calls, cost) in costs.items():
            if caller.startswith(sys.argv[3]):
                t = totals.setdefault(callee, [0, 0])
                t[0] += calls
                t[1] += cost
        for callee, (calls, cost) in totals.items():
            print(f"{cost / calls:.1f}\t{callee}")
        return 0
    calls = sum(c for (_, callee), (c, _) in costs.items() if callee.startswith(sys.argv[2]))
    cost = sum(i for (_, callee), (_, i) in costs.items() if callee.startswith(sys.argv[2]))
    if calls == 0:
        return 1
    print(f"{cost / calls:.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

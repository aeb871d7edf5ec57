#!/usr/bin/python3
"""Prints the include cycles among the files of one source folder (chart/core by default).

Two graphs are checked:
  headers  a header including another header of the folder; a cycle here is a real include
           circle (it only compiles thanks to the include guards).
  units    a header and the .cpp of the same name count as one unit, so a unit that includes
           another unit's header depends on it; a cycle means the units cannot be read, built
           or tested bottom-up.
Every cycle is printed as one strongly connected group with one example path around it.
Exits 1 when the headers graph has a cycle (or, with --units, when either graph has one).
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_includes(folder):
    files = sorted(f for f in os.listdir(folder) if f.endswith((".h", ".cpp", ".inc")))
    present = set(files)
    edges = {}
    for f in files:
        with open(os.path.join(folder, f), encoding="utf-8", errors="replace") as fh:
            text = fh.read()
        edges[f] = sorted({os.path.basename(i) for i in INCLUDE.findall(text)} & present - {f})
    return files, edges


def unit_of(name, headers):
    stem, ext = os.path.splitext(name)
    return stem if ext != ".cpp" or stem + ".h" in headers else name


def sccs(nodes, edges):
    """Tarjan's algorithm, iterative; returns the groups of more than one node."""
    index, low, on_stack, stack, out = {}, {}, set(), [], []
    counter = 0
    for root in nodes:
        if root in index:
            continue
        work = [(root, iter(edges.get(root, ())))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, it = work[-1]
            nxt = next(it, None)
            if nxt is not None:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(edges.get(nxt, ()))))
                elif nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    n = stack.pop()
                    on_stack.discard(n)
                    group.append(n)
                    if n == node:
                        break
                if len(group) > 1:
                    out.append(sorted(group))
    return out


def example_cycle(group, edges):
    """A shortest path from the group's first node back to itself, inside the group."""
    members = set(group)
    start = group[0]
    prev = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for nxt in edges.get(node, ()):
            if nxt == start:
                path = [node]
                while prev[path[-1]] is not None:
                    path.append(prev[path[-1]])
                return list(reversed(path)) + [start]
            if nxt in members and nxt not in prev:
                prev[nxt] = node
                queue.append(nxt)
    return group


def report(title, nodes, edges):
    groups = sccs(nodes, edges)
    print(f"{title}: {len(groups)} cycle(s)")
    for g in groups:
        print(f"  {len(g)} files: {' '.join(g)}")
        print(f"    e.g. {' -> '.join(example_cycle(g, edges))}")
    return len(groups)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default=os.path.join(here, "..", "chart", "core"))
    parser.add_argument("--units", action="store_true", help="fail on unit cycles too")
    args = parser.parse_args()

    files, edges = read_includes(args.folder)
    headers = [f for f in files if not f.endswith(".cpp")]
    header_edges = {h: [i for i in edges[h] if not i.endswith(".cpp")] for h in headers}
    bad_headers = report("headers", headers, header_edges)

    units = {}
    for f in files:
        u = unit_of(f, set(headers))
        units.setdefault(u, set()).update(unit_of(i, set(headers)) for i in edges[f])
    unit_edges = {u: sorted(d - {u}) for u, d in units.items()}
    bad_units = report("units", sorted(units), unit_edges)

    return 1 if bad_headers or (args.units and bad_units) else 0


if __name__ == "__main__":
    sys.exit(main())

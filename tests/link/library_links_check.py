#!/usr/bin/env python3
"""Compares, for every library of the program, the libraries its objects take symbols from with
the ones its CMake target names. Input: a table of lines "name<TAB>archive<TAB>links;separated;by;semicolons"."""
import subprocess
import sys


def symbols(archive):
    """Defined and undefined global symbols of an archive."""
    out = subprocess.run(['nm', '-g', archive], capture_output=True, text=True, check=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == 'U':
            undefined.add(parts[1])
        elif len(parts) == 3 and parts[1] not in ('U', 'w', 'v', 'W', 'V', 'u'):
            defined.add(parts[2])
    return defined, undefined


def main(table_path):
    libraries = {}
    for line in open(table_path, encoding='utf-8'):
        if not line.strip():
            continue
        name, archive, links = line.rstrip('\n').split('\t')
        named = {link[2:] for link in links.split(';') if link.startswith('q_')}
        libraries[name] = (archive, named)

    table = {name: symbols(archive) for name, (archive, _) in libraries.items()}
    owner = {}
    for name, (defined, _) in table.items():
        for sym in defined:
            owner.setdefault(sym, name)

    faults = []
    for name, (archive, named) in sorted(libraries.items()):
        used = {}
        for sym in table[name][1]:
            other = owner.get(sym)
            if other and other != name and sym not in table[name][0]:
                used.setdefault(other, sym)
        for other in sorted(set(used) - named):
            demangled = subprocess.run(['c++filt', used[other]], capture_output=True, text=True).stdout.strip()
            faults.append(f'q_{name} uses q_{other} ({demangled}) but does not name it')
        for other in sorted(named - set(used)):
            if other in libraries:
                faults.append(f'q_{name} names q_{other} but uses nothing of it')
    for fault in faults:
        print(fault)
    print(f'{len(libraries)} libraries checked, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))

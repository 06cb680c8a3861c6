#!/usr/bin/env python3
"""tools/check-includes passes a tree that keeps the include rules and fails, naming the file and
line, on each kind of forbidden include. Usage: check_includes_test.py <path to check-includes>"""
import os
import subprocess
import sys
import tempfile

SCRIPT = sys.argv[1]

CLEAN = {
    "engine/core/Math.h": '#include <cmath>\n',
    "engine/input/InputService.h": '#include "engine/core/Math.h"\n',
    "engine/input/detail/List.h": '#include "engine/input/InputService.h"\n',
    "engine/kit/PhysicsPicker.cpp": '#include "engine/input/InputService.h"\n#include <SDL.h>\n',
    "src/puzzle/Board.cpp": '#include <vector>\n#include "engine/input/InputService.h"\n#include "puzzle/Board.h"\n',
    "app/main.cpp": '#include <iostream>\n#include "engine/kit/PhysicsPicker.h"\n',
}

# One forbidden include each: (file, include line, what the report names).
FORBIDDEN = [
    ("engine/core/Bad.h", '#include "engine/ui/Image.h"\n', "engine/core may not include engine/ui"),
    ("engine/physics/Bad.cpp", '#include "engine/input/InputService.h"\n', "engine/physics may not include engine/input"),
    ("engine/input/Bad.cpp", '#include "engine/physics/Physics.h"\n', "engine/input may not include engine/physics"),
    ("engine/assets/Bad.cpp", '#include "engine/kit/PhysicsPicker.h"\n', "engine/assets may not include engine/kit"),
    ("engine/render/Bad.cpp", '#include "src/puzzle/Board.h"\n', "engine includes src/puzzle/Board.h"),
    ("src/puzzle/Bad.cpp", '#include "engine/input/detail/List.h"\n', "src/ includes engine internals"),
    ("app/Bad.cpp", '#include "engine/physics/PhysicsWorldInternal.h"\n', "app/ includes engine internals"),
    ("src/puzzle/Bad2.cpp", '#include <glm/vec3.hpp>\n', "src/ includes an outside header <glm/vec3.hpp>"),
]


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as out:
            out.write(text)


def run(root):
    result = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    return result.returncode, result.stdout


failures = []
with tempfile.TemporaryDirectory() as root:
    make_tree(root, CLEAN)
    status, output = run(root)
    if status != 0:
        failures.append(f"a clean tree failed:\n{output}")

for path, line, expected in FORBIDDEN:
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, dict(CLEAN, **{path: "#pragma once\n" + line}))
        status, output = run(root)
        if status != 1 or f"{path}:2: {expected}" not in output:
            failures.append(f"{path} ({line.strip()}): expected exit 1 and '{path}:2: {expected}', "
                            f"got exit {status}:\n{output}")

for failure in failures:
    print("FAIL:", failure)
print(f"check-includes test: {len(FORBIDDEN) + 1 - len(failures)} of {len(FORBIDDEN) + 1} cases as expected")
sys.exit(1 if failures else 0)

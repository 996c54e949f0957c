#!/usr/bin/env python3
"""The layer's rules, read from the sources of the layer (vcl/) and the
program (src/), every backend's whatever the build:

- no Qt header outside vcl/qt/;
- no <windows.h> outside vcl/win32/ and vcl/system/win32/;
- no backend's header (vcl/qt/, vcl/win32/, vcl/null/) from the program or
  the class files (the files at the top of vcl/);
- every function declared in the header of the file that defines it: a
  header with a source of its own (X.h beside X.cpp, or vcl/system/X.h over
  each system's X.cpp) declares only what that source defines, and a
  function whose source has a header of its own is declared in no other.
  The contract's factories (namespace Backend, in vcl/Peers.h) are the one
  exception: every backend defines them.

Usage: tst_layer_rules.py PROJECT_DIR. Prints each place that breaks a rule
and ends with status 1, or says how much it read and ends with 0.
"""

import pathlib
import re
import sys

QT_HEADER = re.compile(r"#\s*include\s*<(Qt\w*/|Q[A-Z]\w*>|q\w+\.h>)")
WINDOWS_HEADER = re.compile(r"#\s*include\s*<windows\.h>", re.IGNORECASE)
BACKEND_HEADER = re.compile(r'#\s*include\s*"vcl/(qt|win32|null)/')
WIN32_FOLDERS = ("vcl/win32/", "vcl/system/win32/")
SYSTEM_FOLDERS = ("posix", "win32")
KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "decltype", "alignof", "noexcept",
            "void", "int", "bool", "char", "auto", "static_assert", "operator"}


def strip(text):
    """The code without its comments, literals and preprocessor lines, line
    breaks kept so that offsets still give line numbers."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and text[i:].lstrip(" \t").startswith("#"):
            end = i
            while True:
                end = text.find("\n", end)
                if end == -1:
                    end = n
                    break
                if text[end - 1] != "\\":
                    break
                end += 1
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end == -1 else end
            out.append(" " * (end - i))
            i = end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end == -1 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        raw = re.match(r'R"([^(\s]*)\(', text[i:i + 20])
        if raw:
            end = text.find(")" + raw.group(1) + '"', i)
            end = n if end == -1 else end + len(raw.group(1)) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:end]))
            i = end
            continue
        # A quote between two digits separates them (1'000'000).
        if c in "\"'" and not (c == "'" and text[i - 1:i].isdigit() and text[i + 1:i + 2].isalnum()):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c)
            i = j + 1
            line_start = False
            continue
        out.append(c)
        if c == "\n":
            line_start = True
        elif not c.isspace():
            line_start = False
        i += 1
    return "".join(out)


def function_name(statement):
    """The (possibly qualified) name of the function a namespace-scope
    statement declares or defines, or None where it is no function."""
    head = statement.split("(", 1)[0] if "(" in statement else None
    if head is None or "=" in head:
        return None
    words = head.split()
    # What a header declares extern is data (a function pointer among it).
    if not words or words[0] in ("using", "typedef", "friend", "namespace", "class", "struct",
                                 "enum", "union", "extern", "static_assert"):
        return None
    name = re.search(r"((?:\w+\s*(?:<[^()]*>)?\s*::\s*)*~?\w+)\s*$", head)
    if not name:
        return None
    name = re.sub(r"\s+", "", name.group(1))
    # A word alone before the parenthesis is a macro's call, not a
    # function with its type.
    if name.split("::")[-1] in KEYWORDS or len(words) < 2 and "::" not in name:
        return None
    return name


class Reading:
    """The functions a file declares (a header) or defines (a source) at
    namespace scope, by qualified name, with the line of each. Namespaces
    are the names that qualify a function and not a class's member."""

    def __init__(self, code, header, namespaces):
        self.code = code
        self.header = header
        self.namespaces = namespaces
        self.declared = {}
        self.defined = {}
        self._read()

    def _line(self, offset):
        return self.code.count("\n", 0, offset) + 1

    def _qualified(self, scopes, name):
        if "::" in name:
            qualifier = name.rsplit("::", 1)[0]
            if re.sub(r"<.*>", "", qualifier) not in self.namespaces:
                return None  # a member of a class
        return "::".join([s for s in scopes if s] + [name])

    def _read(self):
        # Each entry: (kind, namespace name). Only "namespace" scopes (and
        # the file) hold the statements read here.
        stack = []
        statement, start = "", 0
        for offset, c in enumerate(self.code):
            in_namespace = all(kind == "namespace" for kind, _ in stack)
            anonymous = any(kind == "namespace" and name == "" for kind, name in stack)
            scopes = [name for kind, name in stack if kind == "namespace"]
            if c == "{":
                if in_namespace:
                    text = statement.strip()
                    ns = re.fullmatch(r"(?:inline\s+)?namespace\s*([\w:]*)", text)
                    if ns:
                        stack.append(("namespace", ns.group(1)))
                        statement = ""
                        continue
                    if re.fullmatch(r'extern\s*""', text):
                        stack.append(("namespace", None))
                        statement = ""
                        continue
                    kind = "other"
                    if re.match(r"(template\s*<.*>\s*)?(class|struct|union|enum)\b", text) and "(" not in text:
                        kind = "class"
                    elif "=" not in text.split("(", 1)[0]:
                        name = function_name(text)
                        words = text.split("(", 1)[0].split()
                        if name and not anonymous and "static" not in words and "inline" not in words \
                                and "constexpr" not in words and not self.header:
                            qualified = self._qualified(scopes, name)
                            if qualified:
                                self.defined.setdefault(qualified, self._line(start))
                        if name:
                            kind = "function"
                    stack.append((kind, None))
                else:
                    stack.append(("other", None))
                continue
            if c == "}":
                if stack:
                    kind, _ = stack.pop()
                    if all(k == "namespace" for k, _ in stack):
                        if kind in ("namespace", "function"):
                            statement = ""
                continue
            if not in_namespace:
                continue
            if c == ";":
                text = statement.strip()
                name = function_name(text)
                if name and self.header and not anonymous:
                    qualified = self._qualified(scopes, name)
                    if qualified:
                        self.declared.setdefault(qualified, self._line(start))
                statement = ""
                continue
            if not statement.strip():
                start = offset
            statement += c


def main(project):
    files = sorted(p for folder in ("vcl", "src") for p in (project / folder).rglob("*")
                   if p.suffix in (".h", ".cpp"))
    faults = []
    texts = {p.relative_to(project).as_posix(): p.read_text(encoding="utf-8") for p in files}
    codes = {name: strip(text) for name, text in texts.items()}
    namespaces = {n for code in codes.values() for n in re.findall(r"\bnamespace\s+(\w+)\s*\{", code)}
    readings = {}
    for name, text in texts.items():
        class_file = name.startswith("vcl/") and name.count("/") == 1
        for number, line in enumerate(text.splitlines(), 1):
            if QT_HEADER.search(line) and not name.startswith("vcl/qt/"):
                faults.append(f"{name}:{number}: a Qt header outside vcl/qt/: {line.strip()}")
            if WINDOWS_HEADER.search(line) and not name.startswith(WIN32_FOLDERS):
                faults.append(f"{name}:{number}: <windows.h> outside the Win32 folders: {line.strip()}")
            if BACKEND_HEADER.search(line) and (class_file or name.startswith("src/")):
                faults.append(f"{name}:{number}: a backend's header from "
                              f"{'the program' if name.startswith('src/') else 'a class file'}: {line.strip()}")
        readings[name] = Reading(codes[name], name.endswith(".h"), namespaces)

    # A reader that finds nothing would pass every file: it must at least
    # see the contract's factories.
    if "vcl/Peers.h" not in readings or "Backend::NewFormPeer" not in readings["vcl/Peers.h"].declared:
        faults.append("vcl/Peers.h: no declaration of Backend::NewFormPeer read: the reader of this test is wrong")

    def sources_of(header):
        """The sources a header is the own header of."""
        stem = header[:-2]
        own = [stem + ".cpp"]
        folder, _, base = stem.rpartition("/")
        if folder == "vcl/system":
            own = [f"{folder}/{system}/{base}.cpp" for system in SYSTEM_FOLDERS]
        return [s for s in own if s in readings]

    own_header = {source: header for header in readings if header.endswith(".h")
                  for source in sources_of(header)}

    for header, reading in readings.items():
        for source in sources_of(header) if header.endswith(".h") else []:
            for function, line in reading.declared.items():
                if function.startswith("Backend::"):
                    continue
                if function not in readings[source].defined:
                    where = [s for s, r in readings.items() if function in r.defined]
                    faults.append(f"{header}:{line}: {function} is declared here but defined "
                                  f"{'in ' + ', '.join(where) if where else 'nowhere'}, not in {source}")
    shared_headers = [h for h in readings if h.endswith(".h") and not sources_of(h)]
    for source, header in own_header.items():
        for function in readings[source].defined:
            for other in shared_headers:
                reading = readings[other]
                if function in reading.declared and not function.startswith("Backend::"):
                    faults.append(f"{other}:{reading.declared[function]}: {function}, defined in {source}, "
                                  f"is declared here, not in its own {header}")

    for fault in sorted(set(faults)):
        print(fault)
    if faults:
        return 1
    declared = sum(len(r.declared) for r in readings.values())
    print(f"the layer keeps its rules: {len(readings)} files read, {declared} functions declared in headers")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        sys.exit(2)
    sys.exit(main(pathlib.Path(sys.argv[1])))

#!/usr/bin/env python3
"""Finds plain mutable statics in product code.

Product code keeps its module state in process-local records
(PROCESS_LOCAL(Type, name)), because several simulated processes run the same
code in one host process. A plain mutable static would be shared between them,
so it is a defect. This check reports, as file:line, every

  - function-local `static` variable that is not const,
  - namespace-scope variable that is not const (with or without `static`, also in
    anonymous namespaces), and
  - static data member that is not const,

in the product folders (config/, service/, settings/, setup/) under SRC.
`static const` and `constexpr` objects, static functions and PROCESS_LOCAL
records are fine. An object counts as const when the object itself is: a
`static const WCHAR* names[]` is an array of mutable pointers and is reported
(write `static const WCHAR* const names[]`).

usage: check_product_statics.py SRC     exit 0: none found, 1: found (listed), 2: usage
"""

import os
import re
import sys

PRODUCT_FOLDERS = ("config", "service", "settings", "setup")
SOURCE_SUFFIXES = (".cpp", ".cc", ".c", ".h", ".hpp", ".inl")

TOKEN = re.compile(
    r"""(?P<id>[A-Za-z_]\w*)
      | (?P<num>\.?\d[\w.']*)
      | (?P<op>::|->|<<=|>>=|<<|>>|&&|\|\||[-+*/%&|^!=<>]=|\+\+|--|[{}()\[\];,:<>=*&~!?.+\-/%^|])
    """,
    re.VERBOSE,
)

# Words that start a statement which never defines a variable.
NON_VARIABLE_STARTS = {"typedef", "using", "template", "friend", "namespace", "static_assert", "return"}
SPECIFIERS_TO_DROP = {"static", "extern", "inline", "register", "volatile", "typename", "unsigned", "signed"}


class Tok:
    __slots__ = ("kind", "text", "line")

    def __init__(self, kind, text, line):
        self.kind = kind
        self.text = text
        self.line = line

    def __repr__(self):
        return self.text


def strip_source(text):
    """Blanks out comments, string and character literals and preprocessor lines,
    keeping every newline so that line numbers stay right."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if at_line_start and c == "#":
            # A directive, with its continuation lines.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        at_line_start = False
        if c == "\n":
            out.append(c)
            at_line_start = True
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            out.append(" ")
            i = end
        elif c in "\"'":
            # A literal: keep a placeholder so that initialisers still have a token.
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" 0 ")
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def tokenize(text):
    tokens = []
    line = 1
    pos = 0
    for match in TOKEN.finditer(text):
        line += text.count("\n", pos, match.start())
        pos = match.start()
        kind = match.lastgroup
        tokens.append(Tok(kind, match.group(kind), line))
    return tokens


def matching(tokens, start, open_text, close_text):
    """Index just past the bracket that closes tokens[start]."""
    depth = 0
    for k in range(start, len(tokens)):
        if tokens[k].text == open_text:
            depth += 1
        elif tokens[k].text == close_text:
            depth -= 1
            if depth == 0:
                return k + 1
    return len(tokens)


def top_level(tokens):
    """The tokens of a statement outside parentheses, brackets and braces, with
    the index of each in the statement."""
    depth = 0
    result = []
    for index, tok in enumerate(tokens):
        if tok.text in "([{":
            if depth == 0:
                result.append((index, tok))
            depth += 1
        elif tok.text in ")]}":
            depth -= 1
        elif depth == 0:
            result.append((index, tok))
    return result


def declarator_verdict(stmt):
    """For a statement that may define a variable, returns (name, mutable) or None
    when it defines none (a function declaration, a macro call, a class)."""
    if not stmt:
        return None
    words = [t.text for t in stmt]
    if words[0] in NON_VARIABLE_STARTS or "PROCESS_LOCAL" in words or "ProcessLocal" in words:
        return None
    if words[0] in ("class", "struct", "union", "enum"):
        return None  # a forward declaration
    if "operator" in words:
        return None
    if words[0] == "extern" and "=" not in words:
        return None  # a declaration of something defined elsewhere
    if "constexpr" in words:
        return None
    # Declarations up to the end of the first declarator.
    head = []
    level = top_level(stmt)
    for index, tok in level:
        if tok.text in ("=", ",", "[", "{"):
            break
        if tok.text == "(":
            # "void (*handler)(int)" declares a pointer; "int f(int)" a function;
            # "Foo foo(1)" an object built from arguments.
            close = matching(stmt, index, "(", ")")
            inner = stmt[index + 1 : close - 1]
            if inner and inner[0].text == "*":
                names = [t for t in inner if t.kind == "id" and t.text != "const"]
                mutable = not any(t.text == "const" for t in inner[1:])
                return (names[-1].text if names else "?", mutable)
            if inner and (inner[0].kind == "num" or inner[0].text in ("-", "&", "!", "~")):
                break
            return None
        head.append(tok)
    ids = [t for t in head if t.kind == "id"]
    if len(ids) < 2:
        return None  # "x = 3;" or "Foo();" is no definition
    name = ids[-1].text
    words = [t.text for t in head]
    if words and words[-1] == "::":
        return None
    if "mutable" in words:
        return (name, True)
    stars = [i for i, w in enumerate(words) if w == "*"]
    if stars:
        mutable = "const" not in words[stars[-1] + 1 :]
    else:
        mutable = "const" not in words
    return (name, mutable)


class Checker:
    def __init__(self, path, display):
        self.path = path
        self.display = display
        self.findings = []

    def report(self, line, name, why):
        self.findings.append("%s:%d: %s '%s'" % (self.display, line, why, name))

    def run(self):
        with open(self.path, encoding="utf-8", errors="replace") as handle:
            tokens = tokenize(strip_source(handle.read()))
        self.scope(tokens, 0, len(tokens), "namespace")
        return self.findings

    def scope(self, tokens, begin, end, kind):
        """Walks the statements of a namespace or class body."""
        stmt = []
        i = begin
        while i < end:
            tok = tokens[i]
            if kind == "class" and tok.text in ("public", "private", "protected") and i + 1 < end and tokens[i + 1].text == ":":
                i += 2
                continue
            if tok.text == ";":
                self.statement(stmt, kind)
                stmt = []
                i += 1
                continue
            if tok.text == "}":
                # A stray close (of an unbalanced file): start afresh.
                stmt = []
                i += 1
                continue
            if tok.text != "{":
                stmt.append(tok)
                i += 1
                continue
            close = matching(tokens, i, "{", "}")
            words = [t.text for t in stmt]
            top = [t.text for _, t in top_level(stmt)]
            if "namespace" in words or (words[:1] == ["extern"] and len(words) <= 2):
                self.scope(tokens, i + 1, close - 1, "namespace")
                stmt = []
            elif "enum" in words:
                stmt.extend(tokens[i:close])
            elif "=" in top:
                stmt.extend(tokens[i:close])  # a braced initialiser
            elif any(w in ("class", "struct", "union") for w in top) and "(" not in top:
                self.scope(tokens, i + 1, close - 1, "class")
                stmt.append(Tok("body", "{}", tok.line))
            elif "(" in top or (top and top[-1] in ("const", "throw")):
                self.function_body(tokens, i + 1, close - 1)
                stmt = []
            else:
                stmt.extend(tokens[i:close])
            i = close
        self.statement(stmt, kind)

    def statement(self, stmt, kind):
        if not stmt:
            return
        words = [t.text for t in stmt]
        if kind == "class" and words[0] != "static":
            return  # an ordinary member
        bodies = [k for k, t in enumerate(stmt) if t.kind == "body"]
        if bodies:
            # "struct S { ... } name;": a variable only when a name follows the body.
            after = [t for t in stmt[bodies[-1] + 1 :] if t.kind == "id" and t.text != "const"]
            if not after:
                return
            before = words[: bodies[0]]
            mutable = "const" not in before and "constexpr" not in before
            if mutable:
                self.report(after[0].line, after[0].text, "mutable global")
            return
        if kind == "class":
            if words[0] != "static":
                return
            verdict = declarator_verdict(stmt)
            if verdict and verdict[1]:
                self.report(stmt[0].line, verdict[0], "mutable static member")
            return
        verdict = declarator_verdict(stmt)
        if verdict and verdict[1]:
            why = "mutable static" if words[0] == "static" else "mutable global"
            self.report(stmt[0].line, verdict[0], why)

    def function_body(self, tokens, begin, end):
        """Reports statics inside a function body (nested blocks included)."""
        i = begin
        while i < end:
            if tokens[i].text != "static":
                i += 1
                continue
            j = i
            while j < end and tokens[j].text != ";":
                if tokens[j].text == "{":
                    j = matching(tokens, j, "{", "}")
                    continue
                j += 1
            stmt = tokens[i:j]
            verdict = declarator_verdict(stmt)
            if verdict and verdict[1]:
                self.report(tokens[i].line, verdict[0], "mutable static")
            i = j + 1


def product_files(source):
    for folder in PRODUCT_FOLDERS:
        root = os.path.join(source, folder)
        for directory, subfolders, files in os.walk(root):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(directory, name)


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        sys.stderr.write("usage: check_product_statics.py SRC\n")
        return 2
    source = argv[1]
    findings = []
    count = 0
    for path in product_files(source):
        count += 1
        findings.extend(Checker(path, os.path.relpath(path, source)).run())
    for finding in findings:
        print(finding)
    if findings:
        print("%d mutable static(s) in product code: keep module state in a PROCESS_LOCAL record "
              "or make the object const" % len(findings))
        return 1
    print("no mutable statics in %d product files" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

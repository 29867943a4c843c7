#!/usr/bin/env python3
"""The public names of the single header: names at namespace scope and the public members
of public classes, without the `__quorlax_` internals.

A small scanner, not a compiler: the header is generated from clang-formatted sources, and
the scanner only has to tell declarations from bodies. Members are named `Class::member`.
Run alone it prints the names, one per line.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

TOKEN = re.compile(r"[A-Za-z_][A-Za-z0-9_]*|::|->|\.\.\.|[0-9][0-9A-Za-z_.']*|\S")
KEYWORDS = {
    "const", "constexpr", "static", "inline", "virtual", "explicit", "extern", "friend", "typename",
    "template", "unsigned", "signed", "long", "short", "int", "char", "bool", "double", "float", "void",
    "auto", "noexcept", "override", "final", "volatile", "mutable", "struct", "class", "enum", "union",
    "operator", "return", "decltype", "sizeof", "public", "private", "protected", "default", "delete",
    "using", "typedef", "namespace", "std", "size_t", "true", "false",
}


# A line holding only a code-generation mark (__QUORLAX_RARE_CODE_BEGIN and _END)
# declares nothing; it works like a preprocessor line.
MARK_LINE = re.compile(r"^[ \t]*__QUORLAX_[A-Z_]+[ \t]*$", re.M)


def strip_source(text):
    """The text without comments, string and character literals, preprocessor lines and marks."""
    text = MARK_LINE.sub("", text)
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == "#":
            while i < n:
                end = text.find("\n", i)
                if end < 0:
                    i = n
                    break
                if text[end - 1] == "\\":
                    i = end + 1
                    continue
                i = end
                break
            continue
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            continue
        if c == 'R' and text.startswith('R"', i):
            delim_end = text.find("(", i + 2)
            delim = text[i + 2:delim_end]
            end = text.find(")" + delim + '"', delim_end)
            out.append('""')
            i = end + len(delim) + 2
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        if c == "\n":
            at_line_start = True
        elif not c.isspace():
            at_line_start = False
        out.append(c)
        i += 1
    return "".join(out)


def skip_balanced(tokens, i, opening, closing):
    """Index just after the bracket that closes tokens[i] (which is `opening`)."""
    depth = 0
    while i < len(tokens):
        if tokens[i] == opening:
            depth += 1
        elif tokens[i] == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_template_head(tokens, i):
    """tokens[i] is `<` after `template`: the index after the matching `>`."""
    depth = 0
    while i < len(tokens):
        t = tokens[i]
        if t in "([{":
            i = skip_balanced(tokens, i, t, {"(": ")", "[": "]", "{": "}"}[t])
            continue
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif t == ">>":
            depth -= 2
            if depth <= 0:
                return i + 1
        i += 1
    return i


class Scanner:
    def __init__(self, tokens):
        self.t = tokens
        self.names = []

    def add(self, scope, name):
        if name is None or name.startswith("__") or name in KEYWORDS:
            return
        self.names.append(scope + name)

    def scope_block(self, i, scope, access, default_public):
        """Declarations from tokens[i] until the closing brace of the scope; returns the index
        after it. `scope` is "" or "Class::"; `access` tells whether members here are public."""
        t = self.t
        public = default_public
        while i < len(t):
            tok = t[i]
            if tok == "}":
                return i + 1
            if tok == ";":
                i += 1
                continue
            if tok in ("public", "private", "protected") and i + 1 < len(t) and t[i + 1] == ":":
                public = tok == "public"
                i += 2
                continue
            i = self.declaration(i, scope, access and public)
        return i

    def declaration(self, i, scope, visible):
        t = self.t
        # Prefixes that do not change what is declared.
        while t[i] == "template":
            i = skip_template_head(t, i + 1)
        if t[i] == "extern" and t[i + 1] == '""':
            i += 2
            if t[i] == "{":
                return self.scope_block(i + 1, scope, visible, True)
        if t[i] == "namespace":
            j = i + 1
            name = t[j] if t[j] not in ("{",) else None
            while t[j] != "{":
                j += 1
            inner = scope if name is None else scope + name + "::"
            return self.scope_block(j + 1, inner, visible and not (name or "").startswith("__"), True)
        if t[i] == "friend":
            return self.skip_statement(i)
        if t[i] == "static_assert":
            return self.skip_statement(i)
        if t[i] in ("class", "struct", "union"):
            return self.class_declaration(i, scope, visible)
        if t[i] == "enum":
            return self.enum_declaration(i, scope, visible)
        if t[i] == "typedef":
            end = self.statement_end(i)
            self.add_if(visible, scope, self.last_identifier(t[i:end]))
            return end + 1
        if t[i] == "using":
            end = self.statement_end(i)
            if t[i + 1] != "namespace" and "=" in t[i:end]:
                self.add_if(visible, scope, t[i + 1])
            return end + 1
        return self.member_or_variable(i, scope, visible)

    def add_if(self, visible, scope, name):
        if visible:
            self.add(scope, name)

    def statement_end(self, i):
        """Index of the `;` that ends the statement starting at i (brackets skipped)."""
        t = self.t
        while t[i] != ";":
            if t[i] in "([{":
                i = skip_balanced(t, i, t[i], {"(": ")", "[": "]", "{": "}"}[t[i]])
                continue
            i += 1
        return i

    def skip_statement(self, i):
        """Skips a statement that ends with `;` or with a body."""
        t = self.t
        while True:
            if t[i] == ";":
                return i + 1
            if t[i] == "(":
                i = skip_balanced(t, i, "(", ")")
                continue
            if t[i] == "{":
                i = skip_balanced(t, i, "{", "}")
                if t[i] == ";":
                    i += 1
                return i
            i += 1

    @staticmethod
    def last_identifier(tokens):
        for tok in reversed(tokens):
            if re.match(r"[A-Za-z_]\w*$", tok) and tok not in KEYWORDS:
                return tok
        return None

    def class_declaration(self, i, scope, visible):
        t = self.t
        default_public = t[i] != "class"
        j = i + 1
        while t[j] in ("final",) or t[j].startswith("__attribute__"):
            j += 1
        if t[j] == "{" and t[i] == "union":
            # An anonymous union's members are members of the scope around it.
            end = self.scope_block(j + 1, scope, visible, True)
            return end + 1 if t[end] == ";" else end
        name = t[j]
        j += 1
        if t[j] == "<":  # a specialization
            j = skip_template_head(t, j)
        while t[j] not in ("{", ";"):
            if t[j] == "(":
                # `struct X f(...)`: a function returning a class type.
                return self.member_or_variable(i, scope, visible)
            j += 1
        if t[j] == ";":
            return j + 1  # forward declaration
        self.add_if(visible, scope, name)
        inner_visible = visible and not name.startswith("__")
        end = self.scope_block(j + 1, scope + name + "::", inner_visible, default_public)
        # `struct X { ... } x;` declares a variable too.
        if t[end] != ";":
            k = self.statement_end(end)
            self.add_if(visible, scope, self.last_identifier(t[end:k]))
            return k + 1
        return end + 1

    def enum_declaration(self, i, scope, visible):
        t = self.t
        j = i + 1
        scoped = t[j] in ("class", "struct")
        if scoped:
            j += 1
        name = t[j] if t[j] not in ("{", ":") else None
        while t[j] not in ("{", ";"):
            j += 1
        if t[j] == ";":
            return j + 1
        self.add_if(visible, scope, name)
        end = skip_balanced(t, j, "{", "}")
        enum_scope = scope + name + "::" if scoped else scope
        k = j + 1
        expect_name = True
        depth = 0
        while k < end - 1:
            tok = t[k]
            if tok in "([{":
                depth += 1
            elif tok in ")]}":
                depth -= 1
            elif tok == "," and depth == 0:
                expect_name = True
            elif expect_name and depth == 0:
                self.add_if(visible, enum_scope, tok)
                expect_name = False
            k += 1
        return self.statement_end(end) + 1 if t[end] != ";" else end + 1

    def member_or_variable(self, i, scope, visible):
        """A function, a variable or a data member. Records its name unless it is a definition
        of something declared elsewhere (a qualified name)."""
        t = self.t
        j = i
        name = None
        qualified = False
        while j < len(t):
            tok = t[j]
            if tok == "operator":
                qualified = j > i and t[j - 1] == "::"
                name = "operator" + t[j + 1]
                if t[j + 1] == "(":
                    name = "operator()"
                    j += 2
                j += 2
                continue
            if tok == "<" and name is not None and t[j - 1] == name and j > i:
                # template arguments after a name (a specialization or a type): skip them.
                j = skip_template_head(t, j)
                continue
            if tok == "(":
                # A function: its name is the identifier before the parenthesis.
                if name is not None:
                    self.add_if(visible and not qualified, scope, name)
                return self.after_parameters(skip_balanced(t, j, "(", ")"))
            if tok in ("=", ";", "{", "[", ","):
                if name is not None:
                    self.add_if(visible and not qualified, scope, name)
                if tok == "{":
                    j = skip_balanced(t, j, "{", "}")
                return self.statement_end(j) + 1 if t[j] != ";" else j + 1
            if tok == "~" and t[j + 1] not in KEYWORDS:
                name = "~" + t[j + 1]
                qualified = t[j - 1] == "::" if j > i else False
                j += 2
                continue
            if re.match(r"[A-Za-z_]\w*$", tok):
                if tok not in KEYWORDS:
                    name = tok
                    qualified = j > i and t[j - 1] == "::"
            j += 1
        return j

    def after_parameters(self, j):
        """After a parameter list: the end of a declaration, or of a definition with its body."""
        t = self.t
        while j < len(t):
            tok = t[j]
            if tok == ";":
                return j + 1
            if tok == "{":
                return skip_balanced(t, j, "{", "}")
            if tok == "(":
                j = skip_balanced(t, j, "(", ")")
                continue
            if tok == ":" and t[j + 1] != ":":
                # A constructor's initializer list: name(...) or name{...}, separated by commas.
                j += 1
                while True:
                    while t[j] not in ("(", "{"):
                        j += 1
                    j = skip_balanced(t, j, t[j], ")" if t[j] == "(" else "}")
                    if t[j] == ",":
                        j += 1
                        continue
                    break
                continue
            if tok == "=":
                return self.statement_end(j) + 1
            j += 1
        return j


def drop_attributes(tokens):
    """Tokens without `[[...]]`, `__attribute__((...))` and `alignas(...)`."""
    out = []
    i = 0
    while i < len(tokens):
        if tokens[i] == "[" and i + 1 < len(tokens) and tokens[i + 1] == "[":
            i = skip_balanced(tokens, i, "[", "]")
            continue
        if tokens[i] in ("__attribute__", "alignas") and tokens[i + 1] == "(":
            i = skip_balanced(tokens, i + 1, "(", ")")
            continue
        out.append(tokens[i])
        i += 1
    return out


def public_names(header_text):
    tokens = drop_attributes(TOKEN.findall(strip_source(header_text)))
    tokens.append("}")
    scanner = Scanner(tokens)
    scanner.scope_block(0, "", True, True)
    seen = []
    for name in scanner.names:
        if name not in seen and not any(part.startswith("__") for part in name.split("::")):
            seen.append(name)
    return seen


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "single_include", "quorlax.h")
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for name in public_names(f.read()):
            print(name)


if __name__ == "__main__":
    main()

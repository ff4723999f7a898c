#!/usr/bin/python3
"""What each part of a wasm costs: its functions' code grouped by where they come from.

usage: wasm-size.py MODULE.wasm [--json]

MODULE must keep its function names (linked with --profiling-funcs). Each function's body is
counted raw and gzip -9 on its own; a part's gzip share is its raw share of the code section
times the code section's own gzip size (functions compress together, so their own gzip sizes
do not add up). The data section (texts, tables) and the rest are listed apart.
"""
import json
import re
import sys
import zlib

# Where a function comes from, by its (demangled, emscripten-shortened) name; the first that
# matches counts.
PARTS = [
    ("runner (tools/script)", r"ScriptRunner|turf::script::|PageQueries|turf_query"),
    ("nlohmann-json", r"nlohmann"),
    ("iostreams and locales", r"std::__2::(basic_(i|o)?stream|basic_ios|ios_base|basic_streambuf|basic_stringbuf|basic_filebuf|__stdinbuf|__stdoutbuf|locale|ctype|codecvt|num_get|num_put|time_get|time_put|money_get|money_put|moneypunct|numpunct|collate|messages|__num_get|__num_put|__time_get|__time_put|istreambuf_iterator|ostreambuf_iterator|__money)|__cxx_global_var_init|DoIOSInit|ios_base::Init"),
    ("C library (printf, strtod, ...)", r"^(printf|sprintf|snprintf|vsnprintf|vfprintf|fprintf|fputs|fwrite|__fwritex|strtod|strtof|strtold|__floatscan|__intscan|__shgetc|fmt_fp|pop_arg|printf_core|__strchrnul|frexp|scalbn|memchr|strlen|memcpy|memset|memmove|strcmp|strncmp|wcslen|wmemcpy|mbrtowc|wcrtomb|__towrite|__stdio_|__lockfile|__unlockfile|sn_write|__fmodeflags|strtoull|strtoll|strtoul|strtol|__overflow|__uflow|__toread|vsscanf|sscanf|vfscanf|__string_read|getc|ungetc|fflush|emscripten_builtin|dlmalloc|emmalloc|malloc|free|realloc|calloc|sbrk|operator new|operator delete|__cxa|__dynamic_cast|__gxx|std::terminate|abort|__cxxabiv1|fmodf|fmod|sinf|cosf|sin|cos|exp|expf|log|logf|pow|powf|__rem_pio2|__sin|__cos|__tan|tanf|atan2f|atan2|sqrt|floor|ceil)"),
    ("std::string, containers, <algorithm>", r"std::__2::"),
    ("sound (music, effects)", r"turf::sound::|Sound|Music|Mixer|Synth"),
    ("painting (render)", r"turf::render::|Paint|Canvas|Glyph"),
    ("web front end", r"turf::web::|turf_"),
    ("game (scenes, flow, battle, engine, state)", r"turf::"),
]


def leb(data, at):
    result = shift = 0
    while True:
        byte = data[at]
        at += 1
        result |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return result, at


def sections(data):
    at = 8
    while at < len(data):
        kind = data[at]
        size, body = leb(data, at + 1)
        yield kind, data[body:body + size], body
        at = body + size


def function_names(custom):
    nlen, at = leb(custom, 0)
    if custom[at:at + nlen] != b"name":
        return None
    at += nlen
    names = {}
    while at < len(custom):
        kind = custom[at]
        size, at = leb(custom, at + 1)
        end = at + size
        if kind == 1:
            count, p = leb(custom, at)
            for _ in range(count):
                index, p = leb(custom, p)
                length, p = leb(custom, p)
                names[index] = custom[p:p + length].decode("utf-8", "replace")
                p += length
        at = end
    return names


def main():
    data = open(sys.argv[1], "rb").read()
    imports = 0
    bodies = []
    names = {}
    other = {}
    code_raw = b""
    for kind, body, _ in sections(data):
        if kind == 2:  # imports: functions among them take the first indices
            count, p = leb(body, 0)
            for _ in range(count):
                for _ in range(2):
                    n, p = leb(body, p)
                    p += n
                ik = body[p]
                p += 1
                if ik == 0:
                    _, p = leb(body, p)
                    imports += 1
                elif ik == 1:
                    p += 1
                    flags, p = leb(body, p)
                    _, p = leb(body, p)
                    if flags & 1:
                        _, p = leb(body, p)
                elif ik == 2:
                    flags, p = leb(body, p)
                    _, p = leb(body, p)
                    if flags & 1:
                        _, p = leb(body, p)
                elif ik == 3:
                    p += 2
        elif kind == 10:
            code_raw = body
            count, p = leb(body, 0)
            for _ in range(count):
                size, q = leb(body, p)
                bodies.append(body[q:q + size])
                p = q + size
        elif kind == 0:
            found = function_names(body)
            if found is not None:
                names = found
                continue
            other["custom sections"] = other.get("custom sections", 0) + len(body)
        elif kind == 11:
            other["data (texts, tables)"] = len(body)
        else:
            other.setdefault("other sections", 0)
            other["other sections"] += len(body)
    if not names:
        sys.exit("no function names: link with --profiling-funcs")
    code_gzip = len(zlib.compress(code_raw, 9))
    parts = {name: {"functions": 0, "raw": 0} for name, _ in PARTS}
    parts["other"] = {"functions": 0, "raw": 0}
    biggest = []
    for i, body in enumerate(bodies):
        name = names.get(imports + i, f"function {imports + i}")
        part = next((p for p, pattern in PARTS if re.search(pattern, name)), "other")
        parts[part]["functions"] += 1
        parts[part]["raw"] += len(body)
        biggest.append((len(body), name))
    total = sum(p["raw"] for p in parts.values())
    for p in parts.values():
        p["gzip_share"] = round(p["raw"] / total * code_gzip) if total else 0
    report = {
        "file_bytes": len(data),
        "file_gzip": len(zlib.compress(data, 9)),
        "code": {"raw": len(code_raw), "gzip": code_gzip},
        "parts": parts,
        "outside_code": other,
        "largest_functions": [{"bytes": b, "name": n[:120]} for b, n in sorted(biggest, reverse=True)[:15]],
    }
    if "--json" in sys.argv:
        print(json.dumps(report, indent=1))
        return
    print(f"{sys.argv[1]}: {len(data)} bytes, {report['file_gzip']} gzip; code {len(code_raw)} raw, {code_gzip} gzip")
    for name, p in sorted(parts.items(), key=lambda kv: -kv[1]["raw"]):
        print(f"  {name:44s} {p['functions']:5d} functions {p['raw']:8d} raw  ~{p['gzip_share']:7d} gzip")
    for name, size in other.items():
        print(f"  {name:44s} {size:8d} raw")


if __name__ == "__main__":
    main()

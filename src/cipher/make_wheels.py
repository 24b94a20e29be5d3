#!/usr/bin/env python3
"""Makes the wheel table once and prints it as C++ (WheelTable.inc),
with test vectors computed by a plain, slow transcription of the cipher.

The table and the step are frozen: texts already enciphered by the agenda
and the diary decipher only with them. Never run this at build time and
never paste a new output over the committed one.

    python3 make_wheels.py table    > WheelTable.inc
    python3 make_wheels.py vectors  > ../../tests/cipher/cipher_vectors.inc
"""
import hashlib
import sys

SEED = b"Corvane wheel table 1"
ALPHABET = "".join(chr(c) for c in range(32, 127))
WHEELS = 100
FIRST_WHEEL_STEP = 37


class Stream:
    """Deterministic bytes: SHA-256 of the seed and a counter."""

    def __init__(self, seed):
        self.seed, self.counter, self.buf = seed, 0, b""

    def byte(self):
        if not self.buf:
            self.buf = hashlib.sha256(self.seed + self.counter.to_bytes(8, "big")).digest()
            self.counter += 1
        b, self.buf = self.buf[0], self.buf[1:]
        return b

    def below(self, n):
        # Rejection sampling keeps every value equally likely.
        limit = 65536 - 65536 % n
        while True:
            v = self.byte() << 8 | self.byte()
            if v < limit:
                return v % n


def make_table():
    s = Stream(SEED)
    table = []
    while len(table) < WHEELS:
        w = list(ALPHABET)
        for i in range(len(w) - 1, 0, -1):  # Fisher-Yates
            j = s.below(i + 1)
            w[i], w[j] = w[j], w[i]
        w = "".join(w)
        if w not in table:
            table.append(w)
    return table


# Key characters take their code in code page 1252;
# only codes 32..131 select wheels.
KEY_CODES = {chr(c): c for c in range(32, 128)}
KEY_CODES.update({"\u20ac": 128, "\u0081": 129, "\u201a": 130, "\u0192": 131})


def units(text):
    """UTF-16 code units, one cipher step each."""
    b = text.encode("utf-16-le", "surrogatepass")
    return [b[i] | b[i + 1] << 8 for i in range(0, len(b), 2)]


def from_units(us):
    return b"".join(u.to_bytes(2, "little") for u in us).decode("utf-16-le", "surrogatepass")


def set_wheels(table, key):
    n = len(key)
    wheels = []
    for ch in key:
        c = KEY_CODES[ch]
        flag = 1 if (n + c) % 2 == 1 else 0
        wheels.append([table[c - 32], flag])
    if n % 2 == 1:
        wheels.append([table[99], 0])
    return wheels


def step_wheels(wheels, steps):
    for k, w in enumerate(wheels):
        t = steps[k]
        if t == 95:
            break
        s = w[0]
        w[0] = s[95 - t:] + s[:95 - t] if w[1] == 1 else s[t:] + s[:t]


def crypt(table, text, key, decrypt):
    wheels = set_wheels(table, key)
    count = len(wheels)
    steps = [0] * count
    out = []
    for u in units(text):
        if u not in (10, 13):
            ch = chr(u) if u < 0xD800 or u > 0xDFFF else None
            pairs = range(0, count, 2)
            for j in (reversed(pairs) if decrypt else pairs):
                src, dst = (j + 1, j) if decrypt else (j, j + 1)
                p = wheels[src][0].find(ch) + 1 if ch is not None else 0
                steps[j], steps[j + 1] = FIRST_WHEEL_STEP, p
                if p:
                    ch = wheels[dst][0][p - 1]
            if ch is not None:
                u = ord(ch)
        out.append(u)
        step_wheels(wheels, steps)
    return from_units(out)


def cxx(s):
    out = []
    for ch in s:
        o = ord(ch)
        if ch in '"\\':
            out.append("\\" + ch)
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif 32 <= o < 127:
            out.append(ch)
        elif o > 0xFFFF:
            out.append("\\U%08X" % o)
        else:
            out.append("\\u%04X" % o)
    return '"' + "".join(out) + '"'


VECTORS = [
    ("", "chave"),
    ("Reunião com o gerente às 15h", "abcd"),
    ("aaaaaaaaaaaaaaaaaaaa", "senha"),
    ("Consulta médica\r\nLevar os exames\r\n\r\nDr. Álvaro, sala 12", "Tr0ca-Tr0ca"),
    ("\r\n\r\nLinhas\tno início", "1234"),
    ("Pagar luz, água e telefone; depois: mercado (ovos, pão) ~ R$ 45,00 \"já\"", "Corvane2004"),
    (ALPHABET, "0123456789abcdefghijklmnopqrstuvwxyzABCD"),
    (ALPHABET[::-1], "x y~"),
    ("Código €100 ‚ƒ", "€uro"),
    ("Chave com caracteres altos", "\u007f\u20ac\u0081\u201a\u0192"),
    ("Rindo 😀 à toa\n", "sorriso"),
    ("The quick brown fox jumps over the lazy dog. " * 3, "Quick Brown Fox!"),
]


def main():
    table = make_table()
    assert len(set(table)) == WHEELS and all(sorted(w) == sorted(ALPHABET) for w in table)
    what = sys.argv[1] if len(sys.argv) > 1 else "table"
    if what == "table":
        print("// Made once by make_wheels.py; frozen. Every enciphered agenda entry and")
        print("// diary page depends on these exact orderings and this step.")
        print("constexpr int kFirstWheelStep = %d;" % FIRST_WHEEL_STEP)
        print()
        print("constexpr const char* kWheelLiterals[%d] = {" % WHEELS)
        for i, w in enumerate(table):
            print("    %s, // %d" % (cxx(w), i + 1))
        print("};")
    else:
        print("// Made once by make_wheels.py from a plain transcription of the cipher;")
        print("// a change of the wheel table or of the stepping fails these.")
        for text, key in VECTORS:
            enc = crypt(table, text, key, False)
            assert crypt(table, enc, key, True) == text
            print("    {u%s,\n     u%s,\n     u%s}," % (cxx(text), cxx(key), cxx(enc)))


if __name__ == "__main__":
    main()

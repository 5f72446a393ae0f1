#!/usr/bin/env python3
"""Tests of the release's own scripts on inputs made here, with nothing built:
  - the guide's converter (make-guide.py) on small sources: numbered steps as a list of their own
    on the page and a line each in the text, a paragraph as one line of the text, the text file
    as UTF-8 with a BOM and CR LF, a step out of its number's turn refused;
  - check-package.sh on zips made here from docs/ (the guide, config.txt and the licences as the
    release makes them, no program and no voice), each with one fault a player would meet: the
    numbered steps run into a paragraph on the page or in the text, guide.txt without its BOM or
    its CR LF, the licence as LICENSE, which Windows does not open; and a program whose manifest
    or version resource Windows or Explorer would read wrong (no manifest, DPI unaware, the old
    controls, elevation, another version, another name ...). The program of a zip is a small one
    linked here with mingw-w64 from the repository's manifest and version script, each case with
    one part changed. Such a zip fails for the files it lacks too, so each case looks for the
    lines that name its own fault, and the zip without a fault must show none of them.
Usage: test-release-scripts.py (exits 1 when a test fails)
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(ROOT, "scripts")


def run(args, **kwargs):
    return subprocess.run(args, cwd=ROOT, capture_output=True, text=True, **kwargs)


def write_png(path, width=4, height=3):
    """A small white PNG picture."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + b"\xff" * (width * 3) for _ in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def make_guide(source):
    """The converter's page and text of a source, or its error: (status, html, text bytes, stderr)."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "guide.txt")
        with open(src, "w", encoding="utf-8", newline="\n") as f:
            f.write(source)
        os.mkdir(os.path.join(tmp, "pictures"))
        page, text = os.path.join(tmp, "out.html"), os.path.join(tmp, "out.txt")
        r = run([sys.executable, os.path.join(SCRIPTS, "make-guide.py"), src, "9.99", os.path.join(tmp, "pictures"), page, text])
        if r.returncode != 0:
            return r.returncode, "", b"", r.stderr
        with open(page, encoding="utf-8") as f, open(text, "rb") as g:
            return 0, f.read(), g.read(), r.stderr


def text_lines(data):
    return data.decode("utf-8-sig").split("\r\n")


class GuideConverter(unittest.TestCase):
    # (what, source after the title, what the page holds, lines the text holds in this order)
    CASES = [
        ("steps after a blank line, one continued on the next source line",
         "読みます。\n\n1. 句を選びます。\n2. 「録音」を押します。\n押したら読みます。\n3. 止めます。\n",
         "<p>読みます。</p>\n<ol>\n<li>句を選びます。</li>\n<li>「録音」を押します。押したら読みます。</li>\n<li>止めます。</li>\n</ol>",
         ["読みます。", "", "1. 句を選びます。", "2. 「録音」を押します。押したら読みます。", "3. 止めます。"]),
        # The fault players met: the steps came out as one paragraph.
        ("steps right after a paragraph's line, with no blank line between",
         "読むには、次のようにします。\n1. 句を選びます。\n2. 読みます。\n",
         "<p>読むには、次のようにします。</p>\n<ol>\n<li>句を選びます。</li>\n<li>読みます。</li>\n</ol>",
         ["読むには、次のようにします。", "", "1. 句を選びます。", "2. 読みます。"]),
        ("a list right after steps, and steps right after a list",
         "1. 選びます。\n- 一覧の句\n1. 押します。\n",
         "<ol>\n<li>選びます。</li>\n</ol>\n<ul>\n<li>一覧の句</li>\n</ul>\n<ol>\n<li>押します。</li>\n</ol>",
         ["1. 選びます。", "", "・一覧の句", "", "1. 押します。"]),
        ("a reference in a step",
         "## 録音する\n\n1. [[録音する]]を見ます。\n",
         '<li><a href="#s1">「録音する」</a>を見ます。</li>',
         ["1. 「録音する」を見ます。"]),
        # Hard line breaks split words for a player whose Notepad is narrower or wider than them.
        ("a long paragraph over several source lines, Japanese and English words",
         "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん\n"
         "あいうえおかきくけこさしすせそたちつてとなにぬねの Windows\nsettings はひふへほ。\n",
         "<p>あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
         "あいうえおかきくけこさしすせそたちつてとなにぬねの Windows settings はひふへほ。</p>",
         ["あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
          "あいうえおかきくけこさしすせそたちつてとなにぬねの Windows settings はひふへほ。"]),
        ("a list item over two source lines",
         "- 一つめの項目は\n  二行にわたります。\n- 二つめ\n",
         "<ul>\n<li>一つめの項目は二行にわたります。</li>\n<li>二つめ</li>\n</ul>",
         ["・一つめの項目は二行にわたります。", "・二つめ"]),
    ]

    def test_steps_lists_and_paragraphs(self):
        for what, body, page_part, lines in self.CASES:
            with self.subTest(what):
                status, page, text, err = make_guide("# 使い方\n\n" + body)
                self.assertEqual(status, 0, err)
                self.assertIn(page_part, page[page.index("<body>") :])
                got = text_lines(text)
                at = next((i for i, l in enumerate(got) if l == lines[0]), None)
                self.assertIsNotNone(at, f"no line {lines[0]!r} in {got}")
                self.assertEqual(got[at : at + len(lines)], lines)

    def test_the_text_is_utf8_with_a_bom_and_crlf(self):
        status, _, text, err = make_guide("# 使い方\n\n段落です。\n\n- 項目\n1. 手順\n\n    整形済み\n")
        self.assertEqual(status, 0, err)
        self.assertTrue(text.startswith(b"\xef\xbb\xbf"), text[:8])
        self.assertEqual(text.count(b"\xef\xbb\xbf"), 1)
        self.assertTrue(text.endswith(b"\r\n"))
        self.assertEqual(text.count(b"\n"), text.count(b"\r\n"))
        self.assertEqual(text.count(b"\r"), text.count(b"\r\n"))
        text.decode("utf-8")

    # (what, source after the title, words of the error; the source line it names)
    REFUSED = [
        ("a step skipped", "1. 一つめ\n3. 三つめ\n", "step 3 where step 2 is due", "line 4"),
        ("steps not starting at 1", "2. 二つめ\n", "step 2 where step 1 is due", "line 3"),
        ("a step of a paragraph that starts a new list", "段落の\n2. 二つめ\n", "step 2 where step 1 is due", "line 4"),
    ]

    def test_steps_out_of_turn_are_refused(self):
        for what, body, words, line in self.REFUSED:
            with self.subTest(what):
                status, _, _, err = make_guide("# 使い方\n\n" + body)
                self.assertEqual(status, 1)
                self.assertIn(words, err)
                self.assertIn(line, err)


STEP = re.compile(r"^(\d+)\. ")


def run_into_paragraph_on_page(folder):
    """guide.html with each numbered list a paragraph of run-in steps, as the page once showed them."""
    path = os.path.join(folder, "guide.html")
    with open(path, encoding="utf-8") as f:
        page = f.read()

    def paragraph(m):
        items = re.findall(r"<li>(.*?)</li>", m.group(1))
        return "<p>" + "".join(f"{n}. {item}" for n, item in enumerate(items, start=1)) + "</p>"

    page, count = re.subn(r"(?<!</h2>\n)<ol>\n(.*?)</ol>", paragraph, page, flags=re.S)
    assert count, "the guide's page has no numbered list"
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


def run_into_paragraph_in_text(folder):
    """guide.txt with the steps after the first each run into the line before it."""
    path = os.path.join(folder, "guide.txt")
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8-sig").split("\r\n")
    out = []
    for line in lines:
        m = STEP.match(line)
        if m and m.group(1) != "1" and out:
            out[-1] += line
        else:
            out.append(line)
    assert len(out) < len(lines), "the guide's text has no numbered steps"
    with open(path, "wb") as f:
        f.write("\r\n".join(out).encode("utf-8-sig"))


def rewrite_text(folder, encoding, newline):
    path = os.path.join(folder, "guide.txt")
    with open(path, "rb") as f:
        text = f.read().decode("utf-8-sig").replace("\r\n", "\n")
    with open(path, "wb") as f:
        f.write(text.replace("\n", newline).encode(encoding))


def licence_as_license(folder):
    os.rename(os.path.join(folder, "LICENSE.txt"), os.path.join(folder, "LICENSE"))


MINGW = "x86_64-w64-mingw32-"
MANIFEST = os.path.join(ROOT, "src", "resources", "hinarekota.manifest")
VERSION_SCRIPT = os.path.join(ROOT, "src", "resources", "version_info.rc")


def edit(text, old, new):
    assert old in text, f"{old!r} is not in the text to change"
    return text.replace(old, new)


class Program:
    """Small Windows programs with the repository's manifest and version resource, each part
    changed as a case asks, linked in a folder of their own."""

    def __init__(self, folder, version, copyright_line):
        self.folder, self.version, self.copyright = folder, version, copyright_line
        os.makedirs(folder)
        main = os.path.join(folder, "main.c")
        with open(main, "w") as f:
            f.write("#include <windows.h>\nint WINAPI WinMain(HINSTANCE i, HINSTANCE p, LPSTR c, int s) { return 0; }\n")
        self.object = os.path.join(folder, "main.o")
        r = run([MINGW + "gcc", "-c", main, "-o", self.object])
        assert r.returncode == 0, r.stderr
        self.made = 0

    def put(self, target, manifest=lambda m: m, version_script=lambda v: v, version=None):
        """Links hinarekota.exe into the folder target: manifest and version_script change the
        repository's texts (None leaves the part out), version stands for the program's."""
        self.made += 1
        case = os.path.join(self.folder, str(self.made))
        os.makedirs(case)
        version = version or self.version
        fields = ",".join((version.split(".") + ["0"] * 4)[:4])
        with open(os.path.join(case, "program_version_rc.h"), "w", encoding="utf-8") as f:
            f.write(f'#define PROGRAM_VERSION_TEXT "{version}"\n#define PROGRAM_VERSION_FIELDS {fields}\n'
                    f'#define PROGRAM_COPYRIGHT_TEXT "{self.copyright}"\n')
        script = ["#pragma code_page(65001)", "#include <windows.h>"]
        with open(MANIFEST, encoding="utf-8") as f:
            manifest_text = manifest(f.read())
        if manifest_text is not None:
            with open(os.path.join(case, "case.manifest"), "w", encoding="utf-8") as f:
                f.write(manifest_text)
            script.append('1 24 "case.manifest"')
        with open(VERSION_SCRIPT, encoding="utf-8") as f:
            version_text = version_script(f.read())
        if version_text is not None:
            script.append(version_text)
        with open(os.path.join(case, "case.rc"), "w", encoding="utf-8") as f:
            f.write("\n".join(script) + "\n")
        resources = os.path.join(case, "case.o")
        for args in ([MINGW + "windres", "-I", case, os.path.join(case, "case.rc"), "-o", resources],
                     [MINGW + "gcc", "-mwindows", self.object, resources, "-o", os.path.join(target, "hinarekota.exe")]):
            r = run(args)
            assert r.returncode == 0, r.stderr


class CheckPackage(unittest.TestCase):
    """check-package.sh on a zip of the guide and the texts, one fault at a time."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        version = run(["bash", "scripts/program-version.sh"], check=True).stdout.strip()
        cls.name = f"hinarekota-{version}"
        cls.base = os.path.join(cls.tmp, "base", cls.name)
        os.makedirs(os.path.join(cls.base, "pictures"))
        with open(os.path.join(SCRIPTS, "guide-pictures.txt")) as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    write_png(os.path.join(cls.base, "pictures", line.strip() + ".png"))
        for args in (["bash", "scripts/make-guide.sh", "docs/guide.txt", cls.base],
                     ["bash", "scripts/sjis-crlf.sh", "docs/config.txt", os.path.join(cls.base, "config.txt")],
                     ["bash", "scripts/sjis-crlf.sh", "LICENSE", os.path.join(cls.base, "LICENSE.txt")]):
            r = run(args)
            assert r.returncode == 0, r.stderr
        # Without the libraries' packages there is no LICENSES.txt: the zip lacks it, as it
        # lacks the program.
        run([sys.executable, "scripts/make-licenses.py", os.path.join(cls.base, "LICENSES.txt")])
        with open(os.path.join(ROOT, "LICENSE")) as f:
            copyright_line = next(l.strip() for l in f if l.startswith("Copyright "))
        cls.program = Program(os.path.join(cls.tmp, "program"), version, copyright_line)
        cls.program.put(cls.base)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def check(self, fault):
        """check-package.sh's failure lines for the zip with the fault made in its folder."""
        case = os.path.join(self.tmp, "case")
        shutil.rmtree(case, ignore_errors=True)
        folder = os.path.join(case, self.name)
        shutil.copytree(self.base, folder)
        if fault:
            fault(folder)
        zip_path = os.path.join(case, self.name + ".zip")
        r = run([sys.executable, "scripts/make-zip.py", folder, zip_path, "315532800"])
        self.assertEqual(r.returncode, 0, r.stderr)
        r = run(["bash", "scripts/check-package.sh", zip_path])
        return r.returncode, r.stderr

    def lines_of_faults(self, stderr):
        """The lines that name one of the faults made here."""
        watched = [
            "numbered steps", "does not begin a line of guide.txt", "of a numbered list in guide.html",
            "guide.txt does not begin with the UTF-8 BOM", "guide.txt is not valid UTF-8",
            "guide.txt has line ends other than CR LF", "LICENSE.txt has line ends other than CR LF",
            "LICENSE.txt is not the repository's LICENSE", "guide.txt is not what make-guide.sh makes",
            "guide.html is not what make-guide.sh makes", "hinarekota.exe:",
        ]
        lines = stderr.split("\n")
        found = [l for l in lines if any(w in l for w in watched)]
        found += [l for l in lines if l in (f"{self.name}/LICENSE.txt", f"{self.name}/LICENSE")]
        return found

    def test_the_zip_without_a_fault_shows_none(self):
        status, stderr = self.check(None)
        self.assertEqual(status, 1, "a zip without the voice passed")  # it lacks the demo voice
        self.assertEqual(self.lines_of_faults(stderr), [], stderr)

    # (what, the fault, lines check-package.sh must print for it, as regular expressions)
    FAULTS = [
        ("the steps run into a paragraph on the page", run_into_paragraph_on_page,
         [r"step 1 「.*」 is not item 1 of a numbered list in guide\.html", r"step 2 「.*」 is not item 2 of a numbered list"]),
        ("the steps run into the line before them in the text", run_into_paragraph_in_text,
         [r"step 2 「.*」 does not begin a line of guide\.txt"]),
        ("guide.txt in Shift-JIS, as the release once had it", lambda d: rewrite_text(d, "cp932", "\r\n"),
         [r"guide\.txt does not begin with the UTF-8 BOM", r"guide\.txt is not valid UTF-8"]),
        ("guide.txt in UTF-8 without a BOM", lambda d: rewrite_text(d, "utf-8", "\r\n"),
         [r"guide\.txt does not begin with the UTF-8 BOM"]),
        ("guide.txt with LF line ends", lambda d: rewrite_text(d, "utf-8-sig", "\n"),
         [r"guide\.txt has line ends other than CR LF"]),
        ("the licence as LICENSE", licence_as_license,
         [r"files missing from the zip:", r"LICENSE\.txt$", r"files in the zip that do not belong there:", r"/LICENSE$"]),
    ]

    # (what, how the program is made (Program.put's arguments), lines check-package.sh must print)
    PROGRAM_FAULTS = [
        ("no manifest", dict(manifest=lambda m: None),
         [r"hinarekota\.exe: it has no application manifest \(RT_MANIFEST 1\)"]),
        ("not DPI aware: Windows would stretch it as a bitmap",
         dict(manifest=lambda m: re.sub(r"<windowsSettings>.*</windowsSettings>", "<windowsSettings/>", m, flags=re.S)),
         [r"hinarekota\.exe: its manifest does not ask for PerMonitorV2", r"hinarekota\.exe: its manifest has no dpiAware"]),
        ("per monitor of the first version before the second",
         dict(manifest=lambda m: edit(m, ">PerMonitorV2, PerMonitor<", ">PerMonitor, PerMonitorV2<")),
         [r"hinarekota\.exe: its manifest does not ask for PerMonitorV2 DPI awareness first"]),
        ("dpiAwareness outside its namespace, which Windows ignores",
         dict(manifest=lambda m: edit(m, '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">', "<dpiAwareness>")),
         [r"hinarekota\.exe: its manifest does not ask for PerMonitorV2"]),
        ("the controls of Windows 2000", dict(manifest=lambda m: edit(m, 'version="6.0.0.0"', 'version="5.82.0.0"')),
         [r"hinarekota\.exe: its manifest does not depend on Microsoft\.Windows\.Common-Controls 6\.0\.0\.0"]),
        ("only Windows 8.1 supported",
         dict(manifest=lambda m: edit(m, "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}")),
         [r"hinarekota\.exe: its manifest does not name Windows 10 and 11"]),
        ("elevation asked for", dict(manifest=lambda m: edit(m, 'level="asInvoker"', 'level="requireAdministrator"')),
         [r"hinarekota\.exe: its manifest does not ask to run as the invoker"]),
        ("a manifest that is not XML", dict(manifest=lambda m: edit(m, "</assembly>", "")),
         [r"hinarekota\.exe: its manifest is not XML"]),
        ("no version resource", dict(version_script=lambda v: None),
         [r"hinarekota\.exe: it has no version resource \(RT_VERSION 1\)"]),
        ("the version of another release", dict(version="0.99"),
         [r"hinarekota\.exe: its file version number is 0\.99\.0\.0, not ", r"its product version number is 0\.99",
          r"its version resource's FileVersion is '0\.99'", r"its version resource's ProductVersion is '0\.99'"]),
        ("the product named in Latin letters", dict(version_script=lambda v: edit(v, '"ProductName", "ひなれこた"', '"ProductName", "hinarekota"')),
         [r"hinarekota\.exe: its version resource's ProductName is 'hinarekota', not 'ひなれこた'"]),
        ("another copyright line", dict(version_script=lambda v: edit(v, "PROGRAM_COPYRIGHT_TEXT", '"Copyright (c) 1999"')),
         [r"hinarekota\.exe: its version resource's LegalCopyright is 'Copyright \(c\) 1999'"]),
        ("no description and another file name",
         dict(version_script=lambda v: edit(edit(v, '"詠みソフト ひなれこた"', '""'), '"hinarekota.exe"', '"yomi.exe"')),
         [r"hinarekota\.exe: its version resource has no FileDescription", r"OriginalFilename is 'yomi\.exe'"]),
        ("the texts in English", dict(version_script=lambda v: edit(v, '"041104B0"', '"040904B0"')),
         [r"hinarekota\.exe: its version resource has no Japanese Unicode texts \(block 041104B0\), only \['040904B0'\]"]),
        ("Japanese missing from the translation list", dict(version_script=lambda v: edit(v, "0x0411, 1200", "0x0409, 1200")),
         [r"hinarekota\.exe: its version resource's Translation does not list Japanese"]),
    ]

    def test_each_fault_of_the_program_is_named(self):
        for what, how, expected in self.PROGRAM_FAULTS:
            with self.subTest(what):
                status, stderr = self.check(lambda folder: self.program.put(folder, **how))
                self.assertEqual(status, 1)
                found = [l for l in stderr.split("\n") if "hinarekota.exe:" in l]
                for pattern in expected:
                    self.assertTrue(any(re.search(pattern, l) for l in found), f"no line matches {pattern!r}:\n{stderr}")
                self.assertEqual(len(found), len(expected), f"lines for faults not made:\n{stderr}")

    def test_each_fault_is_named(self):
        for what, fault, expected in self.FAULTS:
            with self.subTest(what):
                status, stderr = self.check(fault)
                self.assertEqual(status, 1)
                for pattern in expected:
                    self.assertTrue(any(re.search(pattern, l) for l in stderr.split("\n")),
                                    f"no line matches {pattern!r}:\n{stderr}")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"] if "-v" in sys.argv else [sys.argv[0]])

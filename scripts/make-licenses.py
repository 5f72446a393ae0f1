#!/usr/bin/env python3
"""Makes LICENSES.txt of the release: the licence notices of every library that hinarekota.exe
holds (it is linked statically, so their notices travel with the program). Each notice is the
copyright file of the Debian package the library comes from, as this machine has it installed
(scripts/install-packages.sh installs them all), word for word; the file names the package and
its version above each one. The same installed packages give the same file byte for byte.

The file is UTF-8 with a byte order mark (the notices hold letters such as ü that Shift-JIS
lacks, and the mark makes every Notepad read it as UTF-8) and CR LF line ends.

Usage: make-licenses.py OUT
Fails, writing nothing, when a package is not installed or has no copyright file.
"""
import os
import subprocess
import sys

# What hinarekota.exe holds: (the name the section gives it, what it does in the program, its
# licences in short, the Debian package whose copyright file holds its notices).
COMPONENTS = [
    ("libogg", "OGG ファイルの読み込み / reading OGG files", "BSD-3-clause", "libogg-dev"),
    ("libvorbis", "Vorbis の音声の復号 / decoding Vorbis audio", "BSD-3-clause", "libvorbis-dev"),
    ("libebur128", "「音量をそろえる」の音の大きさの測定 / the loudness measure", "MIT (Expat), BSD-3-clause",
     "libebur128-dev"),
    ("mingw-w64 runtime (the C runtime start-up code and winpthreads)",
     "Windows の上で動くための土台 / the start-up code and the threads of a Windows program",
     "ZPL-2.1, MIT (Expat), BSD, public domain", "mingw-w64-x86-64-dev"),
    ("GCC runtime libraries (libstdc++, libgcc)", "C++ の標準ライブラリ / the C++ standard library",
     "GPL-3+ with the GCC Runtime Library Exception 3.1", "g++-mingw-w64-x86-64-posix"),
]

RULE = "=" * 78

INTRO = """ひなれこた: ライセンス / Licences

ひなれこた (hinarekota.exe) は MIT ライセンスのプログラムです。全文は同じフォルダの LICENSE.txt にあります。
hinarekota.exe には、下のライブラリが組み込まれています。それぞれのライセンスの表示を、
英語の原文のまま載せます。

hinarekota.exe is under the MIT licence (see LICENSE.txt beside it). It holds the libraries below,
linked into the program; their notices follow, each as the copyright file of the Debian package
the library was built from or comes with. Some texts refer to /usr/share/common-licenses, where a
Debian system keeps the full texts of the GPL and the LGPL. Those licences cover parts of the
packages that hinarekota.exe does not hold (compilers, tools, headers), or, for GCC's runtime
libraries, come with the GCC Runtime Library Exception printed in that section, under which the
program may be passed on on terms of its own.
"""


def package_version(package):
    r = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True)
    if r.returncode != 0 or not r.stdout:
        raise RuntimeError(f"the package {package} is not installed (scripts/install-packages.sh installs it)")
    return r.stdout


def notice(package):
    path = os.path.realpath(f"/usr/share/doc/{package}/copyright")
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError as e:
        raise RuntimeError(f"no copyright file for {package}: {e}")


def make(out):
    parts = [INTRO]
    for no, (name, use, licence, _) in enumerate(COMPONENTS, start=1):
        parts.append(f"  {no}. {name}\n     {use}\n     {licence}")
    parts.append("")
    for no, (name, _, _, package) in enumerate(COMPONENTS, start=1):
        text = notice(package).rstrip("\n")
        parts += [RULE, f"{no}. {name}", f"   Debian package {package} {package_version(package)}: copyright", RULE, "",
                  text, ""]
    body = "\n".join(parts).rstrip("\n") + "\n"
    data = b"\xef\xbb\xbf" + body.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")
    part = out + ".part"
    with open(part, "wb") as f:
        f.write(data)
    os.replace(part, out)


def main(argv):
    if len(argv) != 2:
        print("usage: make-licenses.py OUT", file=sys.stderr)
        return 2
    try:
        make(argv[1])
    except RuntimeError as e:
        print(f"make-licenses: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

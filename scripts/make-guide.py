#!/usr/bin/env python3
"""Turns the user guide's source (UTF-8, LF, the light markup below) into the two forms a player
opens from the program's folder: guide.html (UTF-8, one page with its own stylesheet and a table
of contents) and guide.txt for Notepad: UTF-8 with a BOM and CR LF, so that Notepad reads it
right whatever the language of the Windows it runs on, and a line per paragraph, list item or
step, so that Notepad wraps it to its window (a line break of our own would split a word).

The markup, one construct per line:
  # title                     line 1 only
  ## section / ### subsection
  (blank line)                ends a paragraph, list or preformatted block
  - item                      a list item; following plain lines (indented or not) continue it
  1. step                     a numbered step, numbered 1, 2, 3 ... in turn; following plain
                              lines continue it, as they continue a list item
  ![caption](pictures/NAME.png)   a picture alone on its line
      text                    four spaces: preformatted, kept as it is
  | cell | cell | ...         a row of a table; the rows of a table follow one another, each with
                              as many cells (the page shows a table, the text its columns)
  anything else               paragraph text; the lines of a paragraph are joined
And within the text of a paragraph or list item:
  [[heading]]                 a reference to the section or subsection of that heading: a link
                              on the page, 「heading」 in the text
  {version}                   the program's version

Usage: make-guide.py SRC VERSION PICTURES_DIR OUT_HTML OUT_TEXT
Exits 1 with the source line named on a construct it does not know, a step out of its number's
turn, a reference to a heading the guide does not have (or has twice), or a picture that is not
in PICTURES_DIR.
"""
import html
import re
import sys
import unicodedata

PICTURE = re.compile(r"^!\[([^\]]+)\]\(pictures/([a-z0-9][a-z0-9-]*)\.png\)$")
REFERENCE = re.compile(r"\[\[([^\[\]]+)\]\]")
STEP = re.compile(r"^(\d+)\. (.*)$")


class GuideError(Exception):
    pass


def fail(line_no, message):
    raise GuideError(f"line {line_no}: {message}")


def join_lines(lines):
    """Joins the lines of one paragraph: a space between two ASCII characters, nothing where
    Japanese text meets (where a line end is no word break)."""
    text = ""
    for line in lines:
        line = line.strip()
        if text and line and ord(text[-1]) < 0x80 and ord(line[0]) < 0x80:
            text += " "
        text += line
    return text


def parse(lines):
    """The guide as a list of blocks: (kind, line number, ...)."""
    blocks = []
    if not lines or not lines[0].startswith("# "):
        fail(1, "the guide must begin with its title, '# title'")
    blocks.append(("title", 1, lines[0][2:].strip()))
    para = None  # lines of the paragraph being read
    items = None  # list items or steps being read, each a list of lines
    list_kind = None  # "ul" for list items, "ol" for numbered steps
    pre = None  # preformatted lines being read
    rows = None  # rows of the table being read, each a list of cells
    pending_blank = 0  # blank lines seen inside a preformatted block

    def close(keep_pre=False):
        nonlocal para, items, pre, rows, pending_blank
        if para:
            blocks.append(("p", para[0], join_lines(para[1])))
        if items:
            blocks.append((list_kind, items[0], [join_lines(i) for i in items[1]]))
        if rows:
            blocks.append(("table", rows[0], rows[1]))
        if pre and not keep_pre:
            blocks.append(("pre", pre[0], pre[1]))
            pre = None
        para = items = rows = None
        pending_blank = 0 if not keep_pre else pending_blank

    for no, raw in enumerate(lines[1:], start=2):
        line = raw.rstrip()
        if "\t" in raw[: len(raw) - len(raw.lstrip())]:
            fail(no, "a tab in the indent: indent preformatted text with four spaces")
        if line.startswith("    "):
            if para or items:
                close()
            if pre is None:
                pre = (no, [])
            elif pending_blank:
                pre[1].extend([""] * pending_blank)
            pending_blank = 0
            pre[1].append(line[4:])
            continue
        if not line:
            if pre is not None:
                pending_blank += 1
            else:
                close()
            continue
        if pre is not None:
            close()
        if line.startswith("|"):
            if para or items:
                close()
            m = re.match(r"^\|(.*)\|$", line)
            if not m:
                fail(no, "a table row is '| cell | cell |', beginning and ending with '|'")
            cells = [c.strip() for c in m.group(1).split("|")]
            if rows is None:
                rows = (no, [])
            elif len(cells) != len(rows[1][0]):
                fail(no, f"a row of {len(cells)} cells in a table of {len(rows[1][0])} columns")
            rows[1].append(cells)
            continue
        if rows is not None:
            close()
        if line.startswith("#"):
            close()
            m = re.match(r"^(#{2,3}) (\S.*)$", line)
            if not m:
                fail(no, "a heading is '## section' or '### subsection' (the title '# ...' is line 1 only)")
            blocks.append(("h2" if len(m.group(1)) == 2 else "h3", no, m.group(2).strip()))
        elif line.startswith("!"):
            close()
            m = PICTURE.match(line)
            if not m:
                fail(no, "a picture is a line '![caption](pictures/name.png)', name in a-z, 0-9 and '-'")
            blocks.append(("figure", no, m.group(1).strip(), m.group(2)))
        elif line.startswith("- ") or STEP.match(line):
            # A step or an item begins a line of its own even right after a paragraph's line: run
            # into the paragraph, a player would read the steps as one block of text.
            step = STEP.match(line)
            kind = "ol" if step else "ul"
            if para or (items is not None and list_kind != kind):
                close()
            if items is None:
                items = (no, [])
                list_kind = kind
            if step:
                number = int(step.group(1))
                if number != len(items[1]) + 1:
                    fail(no, f"step {number} where step {len(items[1]) + 1} is due: number the steps of a list 1, 2, 3 ...")
            items[1].append([step.group(2) if step else line[2:]])
        elif items is not None:
            items[1][-1].append(line)  # the list item goes on
        else:
            if para is None:
                para = (no, [])
            para[1].append(line)
    close()
    return blocks


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


STYLE = """
body { margin: 0 auto; max-width: 46em; padding: 1em 1.5em 4em;
  font-family: "Yu Gothic UI", "Yu Gothic", "Meiryo", "MS PGothic", sans-serif;
  line-height: 1.75; color: #222; background: #fff; }
h1 { font-size: 1.7em; border-bottom: 3px solid #a33; padding-bottom: .2em; }
h2 { font-size: 1.35em; margin-top: 2.2em; border-left: 6px solid #a33; padding-left: .5em; }
h3 { font-size: 1.1em; margin-top: 1.6em; }
nav { background: #f6f3ee; border: 1px solid #ddd; padding: .5em 1.5em; }
nav h2 { border: none; margin: .3em 0; padding: 0; font-size: 1.1em; }
nav ol ol { margin: 0; }
a { color: #1a4f9c; }
div.table { overflow-x: auto; margin: 1em 0; }
table { border-collapse: collapse; font-size: .95em; }
td { border: 1px solid #ddd; padding: .1em .4em; white-space: nowrap; }
td.n { color: #666; text-align: right; font-size: .85em; }
pre { background: #f4f4f4; border: 1px solid #ddd; padding: .6em 1em; overflow-x: auto;
  font-family: "MS Gothic", "Osaka-Mono", monospace; line-height: 1.5; }
figure { margin: 1.2em 0; }
figure img { max-width: 100%; height: auto; border: 1px solid #bbb; }
figcaption { font-size: .9em; color: #555; }
""".strip()


def heading_anchors(blocks):
    """The anchor of every heading's block: s1, s2, ... for sections and s1-1, ... for their
    subsections."""
    anchors = {}
    section = sub = 0
    for i, b in enumerate(blocks):
        if b[0] == "h2":
            section += 1
            sub = 0
            anchors[i] = f"s{section}"
        elif b[0] == "h3":
            sub += 1
            anchors[i] = f"s{section}-{sub}" if section else f"s0-{sub}"
    return anchors


def reference_targets(blocks):
    """The anchor of each heading a reference may name; fails on a reference to a heading the
    guide does not have, or has twice."""
    anchors = heading_anchors(blocks)
    by_title = {}
    for i, anchor in anchors.items():
        by_title.setdefault(blocks[i][2], []).append(anchor)
    for b in blocks:
        texts = [b[2]] if b[0] == "p" else b[2] if b[0] in ("ul", "ol") else []
        for text in texts:
            for name in REFERENCE.findall(text):
                found = by_title.get(name, [])
                if len(found) != 1:
                    fail(b[1], f"[[{name}]] names {'no heading' if not found else 'two headings'}")
    return {title: found[0] for title, found in by_title.items() if len(found) == 1}


def cell_class(cell):
    return ' class="n"' if cell.isdigit() else ""


def render_html(blocks, pictures):
    title = blocks[0][2]
    esc = html.escape
    targets = reference_targets(blocks)

    def inline(text):
        """A paragraph's text for the page, its references made links."""
        out, at = [], 0
        for m in REFERENCE.finditer(text):
            out.append(esc(text[at : m.start()], quote=False))
            out.append(f'<a href="#{targets[m.group(1)]}">「{esc(m.group(1), quote=False)}」</a>')
            at = m.end()
        out.append(esc(text[at:], quote=False))
        return "".join(out)

    out = [
        "<!DOCTYPE html>",
        '<html lang="ja">',
        "<head>",
        '<meta charset="utf-8">',
        '<meta name="viewport" content="width=device-width, initial-scale=1">',
        f"<title>{esc(title, quote=False)}</title>",
        "<style>",
        STYLE,
        "</style>",
        "</head>",
        "<body>",
        f"<h1>{esc(title, quote=False)}</h1>",
    ]
    anchors = heading_anchors(blocks)
    toc = []
    for i, b in enumerate(blocks):
        if b[0] == "h2":
            toc.append((anchors[i], b[2], []))
        elif b[0] == "h3" and toc:
            toc[-1][2].append((anchors[i], b[2]))
    toc_html = ['<nav>', "<h2>目次</h2>", "<ol>"]
    for anchor, text, subs in toc:
        entry = f'<li><a href="#{anchor}">{esc(text, quote=False)}</a>'
        if subs:
            entry += "<ol>" + "".join(f'<li><a href="#{a}">{esc(t, quote=False)}</a></li>' for a, t in subs) + "</ol>"
        toc_html.append(entry + "</li>")
    toc_html += ["</ol>", "</nav>"]
    toc_written = not toc
    for i, b in enumerate(blocks[1:], start=1):
        kind = b[0]
        if kind == "h2" and not toc_written:
            out += toc_html
            toc_written = True
        if kind in ("h2", "h3"):
            out.append(f'<{kind} id="{anchors[i]}">{esc(b[2], quote=False)}</{kind}>')
        elif kind == "p":
            out.append(f"<p>{inline(b[2])}</p>")
        elif kind in ("ul", "ol"):
            out.append(f"<{kind}>")
            out += [f"<li>{inline(item)}</li>" for item in b[2]]
            out.append(f"</{kind}>")
        elif kind == "table":
            # In a box of its own that scrolls sideways where the page is narrower than the table.
            out.append('<div class="table"><table>')
            for row in b[2]:
                out.append("<tr>" + "".join(f"<td{cell_class(c)}>{esc(c, quote=False)}</td>" for c in row) + "</tr>")
            out.append("</table></div>")
        elif kind == "pre":
            out.append("<pre>" + "\n".join(esc(line, quote=False) for line in b[2]) + "</pre>")
        elif kind == "figure":
            caption, name = b[2], b[3]
            width, height = pictures[name]
            out.append(
                f'<figure><img src="pictures/{name}.png" alt="{esc(caption)}" width="{width}" height="{height}">'
                f"<figcaption>{esc(caption, quote=False)}</figcaption></figure>"
            )
    if not toc_written:
        out += toc_html
    out += ["</body>", "</html>", ""]
    return "\n".join(out)


def char_width(c):
    if ord(c) < 0x80 or 0xFF61 <= ord(c) <= 0xFF9F:
        return 1
    return 2 if unicodedata.east_asian_width(c) in "WFA" or ord(c) > 0x2000 else 1


def text_width(s):
    return sum(char_width(c) for c in s)


def plain(text):
    """A paragraph's text for the text file: a reference as the heading in 「」."""
    return REFERENCE.sub(lambda m: f"「{m.group(1)}」", text)


def table_lines(rows):
    """A table as columns of text, four spaces in like preformatted text: each column as wide as
    its widest cell, numbers to the right, one space between columns."""
    widths = [max(text_width(row[i]) for row in rows) for i in range(len(rows[0]))]
    lines = []
    for row in rows:
        cells = []
        for cell, width in zip(row, widths):
            pad = " " * (width - text_width(cell))
            cells.append(pad + cell if cell.isdigit() else cell + pad)
        lines.append(("    " + " ".join(cells)).rstrip())
    return lines


# Under the text's title: a paragraph is one long line, which Notepad shows whole only with its
# word wrap on (the 書式 menu up to Windows 10, the 表示 menu on Windows 11).
TEXT_WRAP_HINT = "(メモ帳で行が右にはみ出すときは、「書式」または「表示」のメニューの「右端で折り返す」にチェックを付けてください。)"


def render_text(blocks):
    """The guide for Notepad, as LF lines: a line per paragraph, list item or step."""
    title = blocks[0][2]
    out = [title, "=" * text_width(title), "", TEXT_WRAP_HINT, ""]
    sections = [b[2] for b in blocks if b[0] == "h2"]
    toc = ["目次"] + [f"  ■ {s}" for s in sections] + [""] if sections else []
    toc_written = not toc
    for b in blocks[1:]:
        kind = b[0]
        if kind == "h2" and not toc_written:
            out += toc
            toc_written = True
        if kind == "h2":
            heading = f"■ {b[2]}"
            out += ["", heading, "-" * text_width(heading), ""]
        elif kind == "h3":
            out += [f"◆ {b[2]}", ""]
        elif kind == "p":
            out += [plain(b[2]), ""]
        elif kind == "ul":
            out += [f"・{plain(item)}" for item in b[2]] + [""]
        elif kind == "ol":
            out += [f"{n}. {plain(item)}" for n, item in enumerate(b[2], start=1)] + [""]
        elif kind == "table":
            out += table_lines(b[2]) + [""]
        elif kind == "pre":
            out += ["    " + line if line else "" for line in b[2]] + [""]
        elif kind == "figure":
            out += [f"[図: {b[2]}]", ""]
    if not toc_written:
        out += toc
    while out and out[-1] == "":
        out.pop()
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 6:
        print("usage: make-guide.py SRC VERSION PICTURES_DIR OUT_HTML OUT_TEXT", file=sys.stderr)
        return 2
    src, version, pictures_dir, out_html, out_text = argv[1:]
    try:
        with open(src, encoding="utf-8", newline="") as f:
            source = f.read()
    except UnicodeDecodeError as e:
        print(f"make-guide: {src} is not UTF-8 ({e})", file=sys.stderr)
        return 1
    if "\r" in source:
        print(f"make-guide: {src} has CR characters: keep it with LF line ends", file=sys.stderr)
        return 1
    source = source.replace("{version}", version)
    try:
        blocks = parse(source.split("\n")[:-1] if source.endswith("\n") else source.split("\n"))
        reference_targets(blocks)
    except GuideError as e:
        print(f"make-guide: {src}: {e}", file=sys.stderr)
        return 1
    pictures = {}
    missing = []
    for b in blocks:
        if b[0] == "figure":
            path = f"{pictures_dir}/{b[3]}.png"
            try:
                size = png_size(path)
            except OSError:
                size = None
            if size is None:
                missing.append(f"line {b[1]}: pictures/{b[3]}.png")
            else:
                pictures[b[3]] = size
    if missing:
        print(f"make-guide: {src} shows pictures that are not PNG files in {pictures_dir}:", file=sys.stderr)
        for m in missing:
            print(f"  {m}", file=sys.stderr)
        return 1
    with open(out_html, "w", encoding="utf-8", newline="\n") as f:
        f.write(render_html(blocks, pictures))
    with open(out_text, "w", encoding="utf-8-sig", newline="\r\n") as f:
        f.write(render_text(blocks))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

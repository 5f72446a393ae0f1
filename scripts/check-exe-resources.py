#!/usr/bin/env python3
"""Checks what Windows and Explorer read from hinarekota.exe's resources before it runs:
  - the application manifest (RT_MANIFEST 1): PerMonitorV2 DPI awareness first, with dpiAware for
    older systems, the dependency on Microsoft.Windows.Common-Controls 6.0, Windows 10 and 11
    among the supported systems, and no elevation (asInvoker);
  - the version resource (RT_VERSION 1): the numbers of VERSION in both fixed fields, and the
    Japanese Unicode texts FileVersion and ProductVersion VERSION, ProductName ひなれこた, a
    FileDescription, LegalCopyright the copyright line of the licence and OriginalFilename
    hinarekota.exe, with their language in the translation list.
Prints one line per fault (none when the exe is right) and exits 1 when there is one.
Usage: check-exe-resources.py EXE VERSION COPYRIGHT-LINE
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_VERSION, RT_MANIFEST = 16, 24
JAPANESE_UNICODE = "041104B0"
COMMON_CONTROLS = {"type": "win32", "name": "Microsoft.Windows.Common-Controls", "version": "6.0.0.0",
                   "publicKeyToken": "6595b64144ccf1df"}
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


class NotAProgram(Exception):
    pass


# --- The PE file's resource tree --------------------------------------------------------------

def resource_section(data):
    """The resource directory's bytes and the address it is loaded at, or None when there is none."""
    if data[:2] != b"MZ":
        raise NotAProgram("it does not begin with MZ")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise NotAProgram("it has no PE header")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rva, size = struct.unpack_from("<II", data, directories + 2 * 8)
    if not rva or not size:
        return None
    for i in range(sections):
        _, virtual_address, raw_size, raw_offset = struct.unpack_from("<8s4xIII", data, optional + optional_size + 40 * i)
        if virtual_address <= rva < virtual_address + raw_size:
            start = raw_offset + rva - virtual_address
            return data[start:raw_offset + raw_size], rva
    raise NotAProgram("its resource directory lies in no section")


def directory_entries(rsrc, offset):
    """(id or name, offset, is a directory) of each entry of the resource directory at offset."""
    named, numbered = struct.unpack_from("<HH", rsrc, offset + 12)
    for i in range(named + numbered):
        name, target = struct.unpack_from("<II", rsrc, offset + 16 + 8 * i)
        if name & 0x80000000:
            length = struct.unpack_from("<H", rsrc, name & 0x7FFFFFFF)[0]
            start = (name & 0x7FFFFFFF) + 2
            name = rsrc[start:start + 2 * length].decode("utf-16-le")
        yield name, target & 0x7FFFFFFF, bool(target & 0x80000000)


def resources(data):
    """{(type, name): [(language, bytes)]} of every resource of the program."""
    found = resource_section(data)
    if not found:
        return {}
    rsrc, base = found
    table = {}
    for kind, kinds, _ in directory_entries(rsrc, 0):
        for name, names, _ in directory_entries(rsrc, kinds):
            for language, entry, _ in directory_entries(rsrc, names):
                rva, size = struct.unpack_from("<II", rsrc, entry)
                table.setdefault((kind, name), []).append((language, rsrc[rva - base:rva - base + size]))
    return table


# --- The version resource ---------------------------------------------------------------------

def version_node(data, offset):
    """(key, value, children, end) of the version block at offset: a value of type 1 as text."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    at = offset + 6
    key_end = at
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at:key_end].decode("utf-16-le")
    at = (key_end + 2 + 3) & ~3
    if kind == 1:
        value = data[at:at + 2 * value_length].decode("utf-16-le").rstrip("\0")
        at += 2 * value_length
    else:
        value = data[at:at + value_length]
        at += value_length
    children = []
    at = (at + 3) & ~3
    while at < end:
        child = version_node(data, at)
        children.append(child)
        at = (child[3] + 3) & ~3
    return key, value, children, end


def version_faults(data, version, copyright_line):
    key, fixed, blocks, _ = version_node(data, 0)
    faults = []
    if key != "VS_VERSION_INFO" or len(fixed) < 52 or struct.unpack_from("<I", fixed)[0] != 0xFEEF04BD:
        return ["its version resource holds no VS_VERSION_INFO with fixed fields"]
    fields = [int(f) for f in (version.split(".") + ["0"] * 4)[:4]]
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", fixed, 8)
    for what, ms, ls in (("file", file_ms, file_ls), ("product", product_ms, product_ls)):
        got = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
        if got != fields:
            faults.append(f"its {what} version number is {'.'.join(map(str, got))}, not {'.'.join(map(str, fields))} ({version})")
    strings = {table_key: {k: v for k, v, _, _ in table}
               for k, _, tables, _ in blocks if k == "StringFileInfo"
               for table_key, _, table, _ in tables}
    translations = [v for k, _, vars_, _ in blocks if k == "VarFileInfo" for n, v, _, _ in vars_ if n == "Translation"]
    table = strings.get(JAPANESE_UNICODE)
    if table is None:
        return faults + [f"its version resource has no Japanese Unicode texts (block {JAPANESE_UNICODE}), only {sorted(strings) or 'none'}"]
    expected = {"FileVersion": version, "ProductVersion": version, "ProductName": "ひなれこた",
                "LegalCopyright": copyright_line, "OriginalFilename": "hinarekota.exe"}
    for name, text in expected.items():
        if table.get(name) != text:
            faults.append(f"its version resource's {name} is {table.get(name)!r}, not {text!r}")
    if not table.get("FileDescription"):
        faults.append("its version resource has no FileDescription")
    pairs = [struct.unpack_from("<HH", v, i) for v in translations for i in range(0, len(v) - 3, 4)]
    if (0x0411, 1200) not in pairs:
        faults.append("its version resource's Translation does not list Japanese in Unicode (0x0411, 1200)")
    return faults


# --- The manifest -----------------------------------------------------------------------------

def manifest_faults(text):
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as e:
        return [f"its manifest is not XML: {e}"]
    faults = []
    settings = f"{ASM_V3}application/{ASM_V3}windowsSettings/"
    awareness = root.findtext(settings + f"{SETTINGS_2016}dpiAwareness", "")
    if awareness.split(",")[0].strip().lower() != "permonitorv2":
        faults.append(f"its manifest does not ask for PerMonitorV2 DPI awareness first (dpiAwareness {awareness!r})")
    aware = root.findtext(settings + f"{SETTINGS_2005}dpiAware", "")
    if aware.strip().lower() not in ("true", "true/pm", "per monitor"):
        faults.append(f"its manifest has no dpiAware for systems older than Windows 10 1607 (dpiAware {aware!r})")
    identities = root.findall(f"{ASM_V1}dependency/{ASM_V1}dependentAssembly/{ASM_V1}assemblyIdentity")
    if not any(all(i.get(k, "").lower() == v.lower() for k, v in COMMON_CONTROLS.items()) for i in identities):
        faults.append("its manifest does not depend on Microsoft.Windows.Common-Controls 6.0.0.0")
    systems = [s.get("Id", "").lower() for s in root.findall(f"{COMPATIBILITY}compatibility/{COMPATIBILITY}application/{COMPATIBILITY}supportedOS")]
    if WINDOWS_10_AND_11 not in systems:
        faults.append("its manifest does not name Windows 10 and 11 among its supported systems")
    levels = [e.get("level") for e in root.iter(f"{ASM_V3}requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        faults.append(f"its manifest does not ask to run as the invoker without elevation (requestedExecutionLevel {levels})")
    return faults


def faults_of(data, version, copyright_line):
    try:
        table = resources(data)
    except NotAProgram as e:
        return [f"its resources cannot be read: {e}"]
    except (struct.error, IndexError, UnicodeDecodeError) as e:
        return [f"its resources cannot be read: {e}"]
    faults = []
    manifests = table.get((RT_MANIFEST, 1), [])
    if len(manifests) != 1:
        faults.append(f"it has {len(manifests) or 'no'} application manifest{'s' if manifests else ''} (RT_MANIFEST 1), not one")
    else:
        faults += manifest_faults(manifests[0][1])
    versions = table.get((RT_VERSION, 1), [])
    if len(versions) != 1:
        faults.append(f"it has {len(versions) or 'no'} version resource{'s' if versions else ''} (RT_VERSION 1), not one")
    else:
        try:
            faults += version_faults(versions[0][1], version, copyright_line)
        except (struct.error, UnicodeDecodeError) as e:
            faults.append(f"its version resource cannot be read: {e}")
    return faults


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: check-exe-resources.py EXE VERSION COPYRIGHT-LINE")
    with open(sys.argv[1], "rb") as f:
        faults = faults_of(f.read(), sys.argv[2], sys.argv[3])
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the small seed corpora of the fuzz targets (Tests/Fuzz/corpus/<target>/).

Each seed is a short valid input of the reader's format, so that the fuzzer starts
inside the format instead of guessing its magic numbers and keys. Run again after
changing it; the files it writes are committed.
"""
import bz2
import gzip
import io
import lzma
import plistlib
import pathlib
import struct
import tarfile
import zipfile
import zlib

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"
FIXTURES = HERE.parent / "Fixtures"

MESSAGE = (
    b"From: =?utf-8?q?Ren=C3=A9?= <rene@example.ch>\r\n"
    b"To: Anna <anna@example.ch>, team: b@example.ch, \"c d\" <c@example.ch>;\r\n"
    b"Subject: =?iso-8859-1?b?R3L832U=?= Re: [list] Fw: Hello\r\n"
    b"Date: Thu, 05 Mar 2020 14:07:09 +0100\r\n"
    b"Message-ID: <1@example.ch>\r\n"
    b"References: <0@example.ch> <00@example.ch>\r\n"
    b"MIME-Version: 1.0\r\n"
    b"Content-Type: multipart/mixed; boundary=\"outer\"\r\n"
    b"\r\n"
    b"--outer\r\n"
    b"Content-Type: multipart/alternative; boundary=inner\r\n"
    b"\r\n"
    b"--inner\r\n"
    b"Content-Type: text/plain; charset=utf-8\r\n"
    b"Content-Transfer-Encoding: quoted-printable\r\n"
    b"\r\n"
    b"Gr=C3=BCezi =\r\nmitenand\r\n"
    b"--inner\r\n"
    b"Content-Type: text/html; charset=windows-1252\r\n"
    b"\r\n"
    b"<html><body><p>Gr\xfcezi &amp; <a href=\"https://example.ch/x\">link</a>"
    b"<img src=\"https://t.example/p.gif\" width=1 height=1></p></body></html>\r\n"
    b"--inner--\r\n"
    b"--outer\r\n"
    b"Content-Type: application/pdf; name*0*=utf-8''Re%C3%A7u; name*1=.pdf\r\n"
    b"Content-Disposition: attachment; filename=\"receipt.pdf\"\r\n"
    b"Content-Transfer-Encoding: base64\r\n"
    b"\r\n"
    b"JVBERi0xLjQKJcfsj6IKMSAwIG9iago8PD4+CmVuZG9iagp0cmFpbGVyCjw8Pj4KJSVFT0YK\r\n"
    b"--outer--\r\n"
)

HTML = (
    b"<html><head><base href=\"https://example.ch/\"><link rel=\"stylesheet\" href=\"s.css\">"
    b"<link rel=\"dns-prefetch\" href=\"//t.example\"><style>@import url(x.css); "
    b"p{background:url('https://t.example/b.png')}</style></head>"
    b"<body><!-- note --><script>var a='<b>';</script><p>Caf&eacute; &#233; &#x00E9;"
    b"<a href=\"#top\">top</a> <a href='mailto:a@b'>mail</a> <a href=javascript:x()>js</a>"
    b"<img src=\"cid:1\" srcset=\"https://t.example/a.png 2x\"><iframe src=\"https://f.example\"></iframe>"
    b"<a ping=\"https://t.example/ping\" href=\"https://example.ch/?a=1&amp;b=2\">x</a></p></body></html>"
)


def der(tag, body):
    n = len(body)
    if n < 0x80:
        length = bytes([n])
    elif n < 0x100:
        length = bytes([0x81, n])
    else:
        length = bytes([0x82, n >> 8, n & 0xFF])
    return bytes([tag]) + length + body


def seq(*parts):
    return der(0x30, b"".join(parts))


def oid(dotted):
    arcs = [int(a) for a in dotted.split(".")]
    out = bytes([arcs[0] * 40 + arcs[1]])
    for arc in arcs[2:]:
        chunk = [arc & 0x7F]
        arc >>= 7
        while arc:
            chunk.insert(0, 0x80 | (arc & 0x7F))
            arc >>= 7
        out += bytes(chunk)
    return der(0x06, out)


def integer(value):
    return der(0x02, value.to_bytes(max(1, (value.bit_length() + 8) // 8), "big"))


DIGEST = bytes(range(32))


def tst_info():
    imprint = seq(seq(oid("2.16.840.1.101.3.4.2.1"), der(0x05, b"")), der(0x04, DIGEST))
    return seq(integer(1), oid("1.2.3.4"), imprint, integer(42), der(0x18, b"20200305130709.123Z"))


def token():
    encap = seq(oid("1.2.840.113549.1.9.16.1.4"), der(0xA0, der(0x04, tst_info())))
    signed = seq(integer(3), der(0x31, b""), encap, der(0x31, b""))
    return seq(oid("1.2.840.113549.1.7.2"), der(0xA0, signed))


def emlx(message, plist_format):
    properties = {"flags": 8590195713, "date-received": 1583413629, "remote-id": "4711",
                  "conversation-id": 12, "subject": "one", "to": ["a@example.ch"], "nested": {"data": b"\x00\x01"}}
    return str(len(message)).encode() + b"\n" + message + plistlib.dumps(properties, fmt=plist_format)


def message_record():
    literal1 = b"Subject: x\r\n\r\n--b\r\n"
    literal2 = b"\r\n--b--\r\n"
    table = b"\x00" + struct.pack("<I", len(literal1))
    table += b"\x01" + struct.pack("<I", 1234) + bytes.fromhex("ab" * 32)
    table += b"\x00" + struct.pack("<I", len(literal2))
    return bytes([1]) + struct.pack("<H", 3) + table + literal1 + literal2


def solid_block(members):
    out = b"VBB1" + struct.pack("<I", len(members))
    out += b"".join(struct.pack("<I", len(m)) for m in members)
    return out + b"".join(members)


def codec_seed(codec, dictionary_flag, payload, expected):
    return bytes([codec, dictionary_flag]) + struct.pack("<I", expected)[:3] + payload


DICTIONARY = b"Subject: From: To: Content-Type: text/plain"
PLAIN = b"Subject: Hello\r\nFrom: a@b\r\n\r\n" + b"text " * 40


def zip_seed(compression):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", compression) as archive:
        for name, data in (("docs/readme.txt", b"Gr\xc3\xbcezi " * 20), ("empty.bin", b"")):
            # A fixed date keeps the seed the same on every run.
            archive.writestr(zipfile.ZipInfo(name, date_time=(2020, 3, 5, 14, 7, 8)), data, compression)
    return buffer.getvalue()


def uncompressed_rtf(rtf):
    # The "MELA" form: sizes, type, a CRC of zero, then the RTF as it is.
    return struct.pack("<II", len(rtf) + 12, len(rtf)) + b"MELA" + b"\0\0\0\0" + rtf


RTF = (b"{\\rtf1\\ansi\\ansicpg1252\\fromhtml1 {\\fonttbl{\\f0 Arial;}}"
       b"{\\*\\htmltag64 <p>}Gr\\'fcezi\\par {\\*\\htmltag72 </p>}}")


# Published LZFSE test streams: "abc" 300 times as one LZVN block, and 14,047 bytes as
# one LZFSE block with coded tables (SHA-256 of the decoded bytes in LZFSETests.cpp).
# Also written to Tests/Fixtures/lzfse/ for the codec's own tests.
LZFSE_LZVN = bytes.fromhex("6276786e2c01000013000000c803616263f0fff005e163060000000000000062767824")
LZFSE_V2 = bytes.fromhex(
    "62767832df360000a401200e000d0030b92c8bef56220070a50000003984"
    "70085f00b0000000383e59c0f1090000005fc027710c0000fc031c1f03c7"
    "700cc70000000000000000006c00003600000000005f07000000e7000000"
    "00100060418004120000e06338f9061e8067629dacdf013e836fe041f807"
    "be80fd14fc0e3fc29f704700000000000000000000000000000000000000"
    "000000000000000000000000000000000000101288d24318d9f446277ac6"
    "885a4b5dea360854e4c4616262d667f9f1ff53187e598fe2f5ddf7b768f4"
    "bcc1f6441b9e55e0d1be84b4b91544337f11c4d0d615068c79817f5d19f2"
    "09c83975cf9669b7f3d1024d9cc795e8ac449090696a7660585fac1a891c"
    "40557bb46c1b62a35ab2608d574e82ba9f3956d0f811370c78d69b24240f"
    "fd80ec4eccb6dc1e7f1c6f2f276a71e9c73183844c3dce83088eeed6c77c"
    "3e35316f414db430fcd2e22d0c07998d601addd5907f852df080386fe69e"
    "b78675198704b4bf5361caaf482e9333c6de0d46fbf87b4387fc6ac57116"
    "0300000000000000000066b7fffffff3fffa3ff7ff1fd2273e1f85c5f04f"
    "0f4945ab8462767824"
)


def lzfse_uncompressed(data):
    return b"bvx-" + struct.pack("<I", len(data)) + data + b"bvx$"


def deflate_with_dictionary(data):
    c = zlib.compressobj(9, zlib.DEFLATED, 15, 8, zlib.Z_DEFAULT_STRATEGY, DICTIONARY)
    return c.compress(data) + c.flush()


def related_message():
    # A message whose HTML names its own pictures by cid: (plain and quoted), and loads
    # from elsewhere: the input is both the message and the HTML to print.
    picture = base64_lines(b"\x89PNG\r\n\x1a\n" + b"\x00" * 40)
    return (
        b"From: a@example.org\r\nSubject: pictures\r\nMIME-Version: 1.0\r\n"
        b"Content-Type: multipart/related; boundary=b\r\n\r\n--b\r\n"
        b"Content-Type: text/html; charset=utf-8\r\n\r\n" + HTML +
        b"<img src=\"cid:logo\" width=20 height=10><img src=cid:%22logo%22><img src=\"cid:logo2\">\r\n"
        b"--b\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <logo>\r\n\r\n"
        + picture + b"--b\r\nContent-Type: image/gif\r\nContent-ID: <1>\r\n\r\nGIF89a\r\n--b--\r\n"
    )


def base64_lines(data):
    import base64
    return base64.encodebytes(data).replace(b"\n", b"\r\n")


def handmade_pdf(objects, trailer_entries, previous=None):
    # Objects with a classic cross-reference table whose offsets are right; with
    # `previous` (bytes of an earlier revision) an update appended to it.
    out = bytearray(previous or b"%PDF-1.4\n")
    offsets = {}
    for number, body in sorted(objects.items()):
        offsets[number] = len(out)
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    table = len(out)
    out += b"xref\n0 1\n0000000000 65535 f\r\n"
    for number, offset in sorted(offsets.items()):
        out += b"%d 1\n%010d 00000 n\r\n" % (number, offset)
    out += b"trailer\n<< /Root 1 0 R " + trailer_entries + b" >>\nstartxref\n%d\n%%%%EOF\n" % table
    return bytes(out)


def pdf_seeds():
    one = handmade_pdf({1: b"<< /Type /Catalog /Pages 2 0 R >>",
                        2: b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                        3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
                        4: b"<< /Type /Page /Parent 2 0 R /Annots [ ] /Contents (a <<b>> \\) c) >>"},
                       b"/Size 5 /Info 3 0 R /ID [<00><01>]")
    updated = handmade_pdf({3: b"<< /Type /Page /Parent 2 0 R /Annots [ 5 0 R ] >>", 5: b"<< /Type /Annot >>"},
                           b"/Size 6 /Prev %d" % int(one.rsplit(b"startxref\n", 1)[1].split(b"\n")[0]), one)
    return {"two-pages.pdf": one, "updated.pdf": updated}


def tar_seed():
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.PAX_FORMAT) as archive:
        for name, data in (("docs/readme.txt", b"Gr\xc3\xbcezi " * 20), ("docs/empty.bin", b""),
                           ("n\u00e4me-" + "x" * 120 + ".txt", b"long name")):
            info = tarfile.TarInfo(name)
            info.size = len(data)
            info.mtime = 1583413628  # a fixed date keeps the seed the same on every run
            archive.addfile(info, io.BytesIO(data))
        folder = tarfile.TarInfo("docs")
        folder.type = tarfile.DIRTYPE
        folder.mtime = 1583413628
        archive.addfile(folder)
    return buffer.getvalue()


def dns_reply(question_type, answers):
    # A reply to one question for "example.ch" (ID 0x1234, recursion available), its
    # answers' names compressed to a pointer at the question's name.
    name = b"\x07example\x02ch\x00"
    out = struct.pack(">HHHHHH", 0x1234, 0x8180, 1, len(answers), 0, 0) + name + struct.pack(">HH", question_type, 1)
    for data in answers:
        out += b"\xc0\x0c" + struct.pack(">HHIH", question_type, 1, 300, len(data)) + data
    return out


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def compound_file(tree):
    """An OLE2 compound file with 512-byte sectors and no mini stream (cut-off 0), so that
    every stream lies in whole sectors. `tree` maps names to bytes (a stream) or to a dict
    (a storage); siblings hang off each other's right link."""
    entries = [None]  # slot 0: the root
    streams = []  # (slot, bytes)

    def add(children):
        first = 0xFFFFFFFF
        for name, value in reversed(list(children.items())):
            slot = len(entries)
            entries.append([name, 1 if isinstance(value, dict) else 2, first, 0xFFFFFFFF, 0, 0])
            if isinstance(value, dict):
                entries[slot][3] = add(value)
            else:
                streams.append((slot, value))
            first = slot
        return first

    root_child = add(tree)
    entries[0] = ["Root Entry", 5, 0xFFFFFFFF, root_child, 0xFFFFFFFE, 0]
    while len(entries) % 4:
        entries.append(None)
    dir_sectors = len(entries) // 4
    data_sectors = sum((len(b) + 511) // 512 for _, b in streams)
    fat_sectors = 1
    while fat_sectors * 128 < fat_sectors + dir_sectors + data_sectors:
        fat_sectors += 1
    fat = [0xFFFFFFFD] * fat_sectors
    fat += [fat_sectors + i + 1 for i in range(dir_sectors - 1)] + [0xFFFFFFFE]
    body = b""
    for slot, data in streams:
        count = (len(data) + 511) // 512
        if count:
            entries[slot][4] = len(fat)
            fat += [len(fat) + i + 1 for i in range(count - 1)] + [0xFFFFFFFE]
            body += data.ljust(count * 512, b"\0")
        else:
            entries[slot][4] = 0xFFFFFFFE
        entries[slot][5] = len(data)
    fat += [0xFFFFFFFF] * (fat_sectors * 128 - len(fat))
    directory = b""
    for entry in entries:
        if entry is None:
            directory += b"\0" * 64 + struct.pack("<HBB", 0, 0, 0) + b"\xff" * 12 + b"\0" * 52
            continue
        name, kind, right, child, start, size = entry
        encoded = name.encode("utf-16-le") + b"\0\0"
        directory += (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
                      + struct.pack("<III", 0xFFFFFFFF, right, child) + b"\0" * 36
                      + struct.pack("<IQ", start, size))
    header = (b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"\0" * 16 + struct.pack("<HHHH", 0x3E, 3, 0xFFFE, 9)
              + struct.pack("<H", 6) + b"\0" * 10 + struct.pack("<I", fat_sectors)
              + struct.pack("<IIIIIII", fat_sectors, 0, 0, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0))
    header += b"".join(struct.pack("<I", i) for i in range(fat_sectors))
    header = header.ljust(512, b"\xff")
    return header + b"".join(struct.pack("<I", n) for n in fat) + directory + body


def msg_properties(header_size, fixed, variable):
    """A property stream: fixed (id, type, 8 value bytes) and variable (id, type, bytes)
    entries, with the value streams the variable ones name."""
    stream = b"\0" * header_size
    streams = {}
    for prop_id, prop_type, value in fixed:
        stream += struct.pack("<II", prop_id << 16 | prop_type, 6) + value.ljust(8, b"\0")
    for prop_id, prop_type, value in variable:
        stream += struct.pack("<III", prop_id << 16 | prop_type, 6, len(value)) + b"\0" * 4
        streams["__substg1.0_%04X%04X" % (prop_id, prop_type)] = value
    return {"__properties_version1.0": stream, **streams}


def outlook_message_seed():
    utf16 = lambda text: text.encode("utf-16-le")
    embedded = msg_properties(24, [], [(0x0037, 0x001F, utf16("Inner")), (0x1000, 0x001E, b"inner body")])
    recipient = msg_properties(8, [(0x0C15, 0x0003, struct.pack("<I", 2))],
                               [(0x3001, 0x001F, utf16("Bob")), (0x39FE, 0x001F, utf16("bob@example.com"))])
    attachment = msg_properties(8, [(0x3705, 0x0003, struct.pack("<I", 1))],
                                [(0x3707, 0x001F, utf16("notes.txt")), (0x3701, 0x0102, b"a,b\r\n1,2\r\n")])
    forwarded = msg_properties(8, [(0x3705, 0x0003, struct.pack("<I", 5))], [])
    forwarded["__substg1.0_3701000D"] = embedded
    top = msg_properties(32, [(0x0E07, 0x0003, struct.pack("<I", 1)),
                              (0x0E06, 0x0040, struct.pack("<Q", (1709647629 + 11644473600) * 10000000))],
                         [(0x0037, 0x001F, utf16("Quarterly figures \u00e9")), (0x1000, 0x001F, utf16("See attached.")),
                          (0x0C1A, 0x001F, utf16("Ann")), (0x5D01, 0x001F, utf16("ann@example.com")),
                          (0x1013, 0x0102, b"<p>See <b>attached</b>.</p>")])
    top["__recip_version1.0_#00000000"] = recipient
    top["__attach_version1.0_#00000000"] = attachment
    top["__attach_version1.0_#00000001"] = forwarded
    return {"message.msg": compound_file(top)}


def picture_seeds():
    # A JPEG of 8 x 8 pixels with camera, date, orientation and GPS in its EXIF block, and a
    # PNG of 1 x 1 with a text chunk: headers the metadata reader understands.
    entries = [(0x010F, 2, b"Cam\x00"), (0x0110, 2, b"Model\x00"), (0x0112, 3, struct.pack("<HH", 6, 0)),
               (0x0132, 2, b"2020:03:05 14:07:08\x00")]
    ifd_size = 2 + 12 * (len(entries) + 1) + 4
    data_at = 8 + ifd_size
    ifd = struct.pack("<H", len(entries) + 1)
    extra = b""
    for tag, kind, value in entries:
        count = len(value) if kind == 2 else 1
        if len(value) <= 4:
            ifd += struct.pack("<HHI", tag, kind, count) + value.ljust(4, b"\x00")
        else:
            ifd += struct.pack("<HHII", tag, kind, count, data_at + len(extra))
            extra += value
    gps_at = data_at + len(extra)
    ifd += struct.pack("<HHII", 0x8825, 4, 1, gps_at) + struct.pack("<I", 0)
    gps = struct.pack("<H", 2) + struct.pack("<HHI", 1, 2, 2) + b"N\x00\x00\x00"
    gps += struct.pack("<HHII", 2, 5, 3, gps_at + 2 + 24 + 4) + struct.pack("<I", 0)
    gps += struct.pack("<IIIIII", 47, 1, 22, 1, 1234, 100)
    tiff = b"II*\x00" + struct.pack("<I", 8) + ifd + extra + gps
    app1 = b"Exif\x00\x00" + tiff
    frame = struct.pack(">BHHB", 8, 8, 8, 1) + b"\x01\x11\x00"
    jpeg = (b"\xff\xd8\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 +
            b"\xff\xc0" + struct.pack(">H", len(frame) + 2) + frame + b"\xff\xd9")
    png = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)) +
           png_chunk(b"tEXt", b"Author\x00Anna") + png_chunk(b"IDAT", zlib.compress(b"\x00\xff\x00\x00")) +
           png_chunk(b"IEND", b""))
    return {"exif.jpg": jpeg, "text.png": png}


SEEDS = {
    "mime_parser": {"multipart.eml": MESSAGE},
    "parsed_message": {"multipart.eml": MESSAGE},
    "encoded_words": {
        "mixed.txt": b"=?utf-8?q?Gr=C3=BCezi?= =?ISO-8859-1?B?SvZyZw==?= plain =?x-unknown?q?a?=",
        "split.txt": b"=?utf-8?b?w6k=?=\r\n =?utf-8?b?w6k=?=",
    },
    "parameters": {
        "rfc2231.txt": b"attachment; filename*0*=utf-8'de'Gr%C3%BC; filename*1=\"ezi.pdf\"; size=12",
        "quoted.txt": b"multipart/mixed; boundary=\"a;b\\\"c\"; charset=utf-8; name==?utf-8?q?x?=",
    },
    "addresses": {
        "list.txt": b"\"Doe, John\" <john@example.com> (comment), group: a@b, c@d;, =?utf-8?q?Ren=C3=A9?= <r@e>",
        "route.txt": b"<@relay:user@example.ch>, user@[127.0.0.1], \"quoted@local\"@example.ch",
    },
    "dates": {
        "rfc5322.txt": b"Thu, 05 Mar 2020 14:07:09 +0100 (CET)",
        "obsolete.txt": b"5 Mar 20 14:07 EST",
        "iso.txt": b"2020-03-05T14:07:09+0100",
        "asctime.txt": b"Thu Mar  5 14:07:09 2020",
    },
    "transfer_encodings": {
        "base64.txt": b"base64\nR3LDvGV6aSBtaXRlbmFuZA==\r\nAAEC\r\n",
        "qp.txt": b"quoted-printable\nGr=C3=BCezi =\r\nmitenand=3D=\r\n",
    },
    "charsets": {
        "windows-1252.txt": b"windows-1252\nGr\xfcezi \x80 \x81",
        "iso-2022-jp.txt": b"iso-2022-jp\n\x1b$B$3$s$K$A$O\x1b(B",
        "utf-16.txt": b"utf-16\n\xff\xfeG\x00r\x00",
    },
    "html_text": {"page.html": HTML},
    "remote_content": {"page.html": HTML},
    "held_back_links": {"page.html": HTML},
    "mbox_reader": {
        "two.mbox": b"From a@b Thu Mar  5 14:07:09 2020\nSubject: one\nStatus: RO\n\n>From here\n\n"
        b"From a@b Thu Mar  5 14:08:09 2020\nSubject: two\nContent-Length: 5\n\nabcde\n",
    },
    "emlx": {
        "xml.emlx": emlx(MESSAGE, plistlib.FMT_XML),
        "binary.emlx": emlx(MESSAGE, plistlib.FMT_BINARY),
        "cut-short.partial.emlx": b" 9000 \r\n" + MESSAGE,
    },
    "der": {"token.der": token()},
    "timestamp_reply": {
        "granted.der": DIGEST + seq(seq(integer(0)), token()),
        "rejected.der": DIGEST + seq(seq(integer(2), seq(der(0x0C, b"bad request")))),
    },
    "journal_lines": {
        "two-lines.jsonl": b'{"action":"archive.created","actor":"anna","details":{"name":"A"},"entryHash":"'
        + b"1" * 64 + b'","previousHash":"' + b"0" * 64 + b'","seq":1,"timestamp":1583413629.5}\n'
        b'{"action":"legal-hold.placed","actor":"anna","details":{"criteria":"{}"},"entryHash":"'
        + b"2" * 64 + b'","previousHash":"' + b"1" * 64 + b'","seq":2,"subject":"H","timestamp":1583413630}\n',
    },
    "chain_seal": {
        "seal.json": b'{\n  "algorithm" : "Ed25519",\n  "chainHead" : "' + b"a" * 64 + b'",\n'
        b'  "createdAt" : "2020-03-05T13:07:09Z",\n  "entryCount" : 12,\n  "messageCount" : 3,\n'
        b'  "publicKey" : "AAAA",\n  "sealNumber" : 1,\n  "signature" : "BBBB",\n'
        b'  "timestampAuthority" : "https://tsa.example",\n  "timestampToken" : "MAA=",\n'
        b'  "timestampedAt" : "2020-03-05T13:07:10Z"\n}\n',
    },
    "legal_hold": {
        "hold.json": b'{"id":"H1","name":"Alpine","reason":"Litigation","custodian":"Legal","createdAt":1700000000.5,'
        b'"releasedAt":null,"criteria":{"participants":["a@example.ch"],"folders":["INBOX"],'
        b'"dateFrom":1577836800,"searchTerms":["merger"],"pinnedMessageHashes":["' + b"a" * 64 + b'"]}}',
    },
    "retention_policy": {
        "policy.json": b'{"regimes":["ch-gebuev","eu-gdpr"],"defaultClass":{"identifier":"business",'
        b'"label":"Business correspondence","years":10,"fromEndOfBusinessYear":true},'
        b'"classes":[],"rules":[{"id":"r","name":"n","classIdentifier":"business","enabled":true,'
        b'"participants":[],"folders":["INBOX"],"subjectContains":[],"requiresAttachment":false}],'
        b'"sealEveryEntries":100,"financialYearEndMonth":12,"cryptoShreddingEnabled":true}',
    },
    "compliance_report": {
        "report.json": b'{"generatedAt":600000000,"archiveName":"A","checks":[{"name":"journal","passed":true}],'
        b'"holds":[],"language":"german"}',
    },
    "recovery_index": {
        "lines.idx": b"m\t0\t" + b"a" * 64 + b"\tINBOX\\tx\tacct\t7\t\\\\Seen\t1583413629\tbusiness\t\t12\n"
        b"b\t100\t" + b"b" * 64 + b"\t" + b"c" * 64 + b"\t300\t{\"lineLength\":76}\n"
        b"m\t200\t" + b"d" * 64 + b"\tINBOX\t\t\t\t\t\t2\n"
        b"m\t300\tcut short",
    },
    "message_record": {
        "record.bin": message_record(),
        "recipe.json": b'{"lineLength":76,"usesCRLF":true,"trailingNewline":true,"leadingWhitespace":"\\r\\n"}',
        "base64-body.txt": b"\r\nR3LDvGV6aSBtaXRlbmFuZA==\r\nAAEC\r\n",
    },
    "codecs": {
        "deflate-dictionary.bin": codec_seed(0, 1, deflate_with_dictionary(PLAIN), len(PLAIN)),
        "lzma.bin": codec_seed(2, 0, lzma.compress(PLAIN, format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC64), len(PLAIN)),
        "stored.bin": codec_seed(3, 0, PLAIN, len(PLAIN)),
        "lzfse.bin": codec_seed(1, 0, LZFSE_LZVN, 300),
    },
    "lzfse": {
        "lzvn.bin": struct.pack("<I", 300)[:3] + LZFSE_LZVN,
        "v2.bin": struct.pack("<I", 14047)[:3] + LZFSE_V2,
        "uncompressed.bin": struct.pack("<I", len(PLAIN))[:3] + lzfse_uncompressed(PLAIN),
    },
    "solid_block": {"two-members.bin": solid_block([message_record(), b"\x01\x00\x00"])},
    "manifest": {
        "manifest.json": b'{\n  "archiveID" : "0F6C2B1E-5A4D-4C1B-9E0A-3B7D2E8F9A10",\n  "compression" : "lzma",\n'
        b'  "compressionEffort" : "balanced",\n  "createdAt" : "2019-06-30T08:15:00Z",\n  "createdBy" : "x",\n'
        b'  "formatVersion" : 2,\n  "maxPackBytes" : 1073741824,\n  "minimumReaderVersion" : 1,\n'
        b'  "name" : "Correspondence",\n  "policy" : {"regimes":["ch-gebuev"],"sealEveryEntries":50}\n}\n',
    },
    "smart_folder": {
        "folder.json": b'{"id":"F","name":"Anna","icon":"star","filter":{"all":[{"from":"anna"},{"any":[]}]},'
        b'"sort":"dateDescending","position":1,"createdAt":1700000000,"updatedAt":1700000001.5}',
    },
    "catalog_rows": {
        "tag.json": b'{"id":5,"name":"Steuer","colour":"red","createdAt":1700000000,"messageCount":3}',
        "note.json": b'{"id":1,"messageID":2,"body":"text","author":"me","createdAt":"2020-03-05T13:07:09Z",'
        b'"updatedAt":101.5}',
    },
    "search_query": {
        "simple.txt": 'from:anna subject:"Q3 report" has:attachment after:2024-01-01 -spam'.encode(),
        "boolean.txt": b'(from:anna OR to:bob) AND NOT "w\xc3\xa4hrung*" NEAR(a b) col:x ^y',
    },
    "compressed_rtf": {"uncompressed.bin": uncompressed_rtf(RTF), "plain.rtf": RTF},
    "tnef": {"signature.bin": b"\x78\x9f\x3e\x22\x01\x00\x01\x06\x90\x08\x00\x04\x00\x00\x00\x00\x00"
                                b"\x01\x00\x01\x00"},
    "zip_archive": {"stored.zip": zip_seed(zipfile.ZIP_STORED), "deflated.zip": zip_seed(zipfile.ZIP_DEFLATED)},
    "icalendar": {
        "invite.ics": b"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\nUID:1@x\r\n"
        b"DTSTART;TZID=Europe/Zurich:20240301T090000\r\nDURATION:PT1H30M\r\n"
        b"RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=5\r\nSUMMARY:Gr\xc3\xbcezi\r\n long line\r\n"
        b"END:VEVENT\r\nEND:VCALENDAR\r\n",
    },
    "delimited_text": {"semicolons.csv": b'Name;Betrag\r\n"M\xc3\xbcller; AG";12,50\r\n"a ""b""";3\r\n'},
    "imap_response": {
        "fetch.txt": b'* 3 FETCH (UID 7 FLAGS (\\Seen $Junk) INTERNALDATE "05-Mar-2020 14:07:09 +0100" '
        b"RFC822.SIZE 1234 BODY[HEADER.FIELDS (MESSAGE-ID)] NIL)",
        "list.txt": b'* LIST (\\HasNoChildren \\Sent) "/" "Gesendete &AOQ-"',
        "tagged.txt": b"M0001 OK [APPENDUID 38505 3955] APPEND completed",
    },
    "upload_manifest": {
        "manifest.json": b'{"formatVersion":1,"archiveName":"A","archiveID":"B","exportedAt":"2024-01-01T00:00:00Z",'
        b'"messageCount":1,"note":"feed this to vellumbox upload","messages":[{"file":"messages/1.eml",'
        b'"folder":"INBOX","flags":["\\\\Seen"],"internalDate":1700000000.5,"messageId":"a@b",'
        b'"sha256":"00","size":12}]}',
    },
    "print_html": {"related.eml": related_message()},
    "pdf_update": pdf_seeds(),
    "portable_viewer": {
        "words.txt": "Grüezi mitenand, Straße 12 <script>\"quoted\"\\ & \r\n MÜLLER-Lüdenscheidt".encode(),
        "path.txt": b"../../etc/passwd",
        "device.txt": b"CON.txt",
    },
    "container_listing": {
        "tar.bin": b"archive.tar\n" + tar_seed(),
        "tar-gz.bin": b"archive.tar.gz\n" + gzip.compress(tar_seed(), mtime=0),
        "bzip2.bin": b"notes.txt.bz2\n" + bz2.compress(b"Gr\xc3\xbcezi " * 40),
        "gzip.bin": b"notes.gz\n" + gzip.compress(b"Gr\xc3\xbcezi " * 40, mtime=0),
    },
    "dns_answers": {
        "mx.bin": dns_reply(15, [struct.pack(">H", 10) + b"\x04mail\x0aprotection\x07outlook\x03com\x00",
                                 struct.pack(">H", 20) + b"\x03alt\xc0\x0c"]),
        "txt.bin": dns_reply(16, [b"\x05v=spf\x0b1 -all x\xc3\xa4", b"\x00\x03two"]),
    },
    "picture_metadata": picture_seeds(),
    "outlook_message": outlook_message_seed(),
    "picture_scaler": picture_seeds(),
    "lock_holder": {
        "holder.json": b'{"processID":4242,"hostName":"host","userName":"anna","acquiredAt":"2020-03-05T13:07:09Z",'
        b'"application":"vellumbox"}',
    },
}

# The test fixtures of the mail readers are good seeds too.
FIXTURE_SEEDS = {
    "mime_parser": ["mime/*.eml", "parsed/*.eml"],
    "parsed_message": ["mime/*.eml", "parsed/*.eml"],
    "mbox_reader": ["import/*.mbox"],
    "manifest": ["archive/*.json"],
}


def main():
    for target, files in SEEDS.items():
        folder = CORPUS / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in files.items():
            (folder / name).write_bytes(data)
    lzfse_fixtures = FIXTURES / "lzfse"
    lzfse_fixtures.mkdir(exist_ok=True)
    (lzfse_fixtures / "published-lzvn.lzfse").write_bytes(LZFSE_LZVN)
    (lzfse_fixtures / "published-v2.lzfse").write_bytes(LZFSE_V2)
    for target, patterns in FIXTURE_SEEDS.items():
        for pattern in patterns:
            for source in sorted(FIXTURES.glob(pattern)):
                (CORPUS / target / ("fixture-" + source.name)).write_bytes(source.read_bytes())


if __name__ == "__main__":
    main()

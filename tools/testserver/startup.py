"""What the start-up of the game fetches from the test server: the update manifest, the
configuration it lists (naming this server's own game servers), extra update files, the server
load list and the install-attribution check.

--servers gives the announced game servers as "id,name,suggest,hide,load" entries separated by
";" (for example "1,一区,5,false,1;2,二区,0,false,4"). Each is served under its own base path,
"/s<id>/", with accounts of its own.
"""

import hashlib
import os
import sys
import xml.sax.saxutils

DEFAULT_SERVERS = "1,本地服务器,1,false,1"


class GameServer:
    def __init__(self, sid, name, suggest, hide, load):
        self.sid = sid
        self.name = name
        self.suggest = suggest
        self.hide = hide
        self.load = load

    def path(self):
        return f"/s{self.sid}/"


def parse_servers(text):
    """The servers of a --servers text; a malformed entry is an error worth stopping for."""
    servers = []
    for entry in (text or DEFAULT_SERVERS).split(";"):
        if not entry.strip():
            continue
        cells = entry.split(",")
        if len(cells) != 5:
            raise ValueError(f"server entry {entry!r} needs id,name,suggest,hide,load")
        sid, name, suggest, hide, load = (c.strip() for c in cells)
        servers.append(GameServer(int(sid), name, int(suggest), hide == "true", load))
    return servers


def base_url(host, port):
    return f"http://{host}:{port}"


def config_xml(servers, base):
    quote = xml.sax.saxutils.quoteattr
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<config>", "  <servers>"]
    for s in servers:
        lines.append(f"    <server id={quote(str(s.sid))} name={quote(s.name)} sort={quote(str(s.sid))}"
                     f" suggest={quote(str(s.suggest))} hide={quote('true' if s.hide else 'false')}>"
                     f"{xml.sax.saxutils.escape(base + s.path())}</server>")
    lines += ["  </servers>", f"  <update>{base}/</update>", f"  <adsrv>{base}/</adsrv>",
              "  <version>1.4</version>", "</config>", ""]
    return "\n".join(lines).encode("utf-8")


def update_files(update_root):
    """Relative path -> bytes of every file under the update root, in a sorted walk. A link
    leading outside the root, or to anything but a file, is left out (and said so), as the files
    of --root are."""
    files = {}
    if not update_root:
        return files
    root = os.path.realpath(update_root)
    for folder, dirs, names in os.walk(root):
        dirs.sort()
        for name in sorted(names):
            full = os.path.join(folder, name)
            relative = os.path.relpath(full, root).replace(os.sep, "/")
            real = os.path.realpath(full)
            if os.path.commonpath([root, real]) != root or not os.path.isfile(real):
                print(f"testserver: --update-root: {relative} left out: it leads outside the "
                      "folder or to no file", file=sys.stderr)
                continue
            with open(real, "rb") as f:
                files[relative] = f.read()
    return files


def manifest_xml(files):
    quote = xml.sax.saxutils.quoteattr
    lines = ["<Update>"]
    for path in sorted(files):
        data = files[path]
        name = os.path.splitext(os.path.basename(path))[0]
        lines.append(f"  <file name={quote(name)} path={quote(path)}"
                     f" md5={quote(hashlib.md5(data).hexdigest())} byte={quote(str(len(data)))}/>")
    lines.append("</Update>")
    return "\n".join(lines).encode("utf-8")


def load_info(servers, host, port):
    """Each server's address part (as contained in its URL), a tab and its load."""
    return "".join(f"{host}:{port}{s.path()}\t{s.load}\n" for s in servers).encode("utf-8")


class Startup:
    """The start-up files for one running server."""

    def __init__(self, servers_text, update_root, host, port):
        self.servers = parse_servers(servers_text)
        self.host = host
        self.port = port
        base = base_url(host, port)
        self.files = update_files(update_root)
        self.files["config.xml"] = config_xml(self.servers, base)
        self.manifest = manifest_xml(self.files)

    def reply(self, path):
        """(content type, bytes) for a start-up path, or None when the path is not one."""
        if path == "/update/update.xml":
            return "text/xml; charset=utf-8", self.manifest
        if path.startswith("/update/assets/"):
            data = self.files.get(path[len("/update/assets/"):])
            return None if data is None else ("application/octet-stream", data)
        if path == "/load_info.txt":
            return "text/plain; charset=utf-8", load_info(self.servers, self.host, self.port)
        if path == "/check.jsp":
            return "text/plain; charset=utf-8", b"ok"
        return None

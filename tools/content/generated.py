"""Writing generated content: every file a generator writes names its generator in a first field,
and a generator never overwrites a file without that field (someone wrote it by hand)."""
import json
import os
import sys

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                       "assets"))


class HandWritten(Exception):
    pass


# With check on, the writers compare instead of writing and list the files that differ.
check = False
stale = []


def marker(generator):
    return "tools/content/%s \u2014 edit the generator" % generator


def check_overwrite(path):
    """Raises HandWritten when `path` exists and does not say it was generated."""
    if not os.path.exists(path):
        return
    generated = False
    if path.endswith(".json"):
        try:
            with open(path) as f:
                generated = "generated" in json.load(f)
        except ValueError:
            generated = False
    elif path.endswith(".glb"):
        generated = glb_is_generated(path)
    if not generated:
        raise HandWritten("%s has no \"generated\" field: it is written by hand, not overwriting"
                          % path)


def glb_is_generated(path):
    with open(path, "rb") as f:
        head = f.read(20)
        if len(head) < 20 or head[:4] != b"glTF":
            return False
        length = int.from_bytes(head[12:16], "little")
        try:
            doc = json.loads(f.read(length))
        except ValueError:
            return False
    return "generated" in doc.get("asset", {}).get("extras", {})


def finish(generator):
    """Ends a --check run: exits non-zero when a file differs from what the generator makes."""
    if check and stale:
        sys.exit("%s: out of date (run tools/content/%s): %s" % (generator, generator,
                                                                ", ".join(stale)))


def write_json(rel, obj, generator, root=ASSETS):
    """Writes assets/<rel> with "generated" as its first field."""
    path = os.path.join(root, rel)
    out = {"generated": marker(generator)}
    out.update((k, v) for k, v in obj.items() if k != "generated")
    text = json.dumps(out, indent=1) + "\n"
    if check:
        _compare(path, rel, text.encode())
        return path
    check_overwrite(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    return path


def _compare(path, rel, data):
    try:
        with open(path, "rb") as f:
            same = f.read() == data
    except OSError:
        same = False
    if not same:
        stale.append(rel)


def write_bytes(rel, data, root=ASSETS):
    """Writes a binary asset whose own header carries the marker (see glb_is_generated)."""
    path = os.path.join(root, rel)
    if check:
        _compare(path, rel, data)
        return path
    check_overwrite(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path

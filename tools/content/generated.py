"""Writing generated content: every file a generator writes names its generator in a first field,
and a generator never overwrites a file without that field (someone wrote it by hand)."""
import json
import os

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                       "assets"))


class HandWritten(Exception):
    pass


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


def write_json(rel, obj, generator, root=ASSETS):
    """Writes assets/<rel> with "generated" as its first field."""
    path = os.path.join(root, rel)
    check_overwrite(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    out = {"generated": marker(generator)}
    out.update((k, v) for k, v in obj.items() if k != "generated")
    with open(path, "w") as f:
        json.dump(out, f, indent=1)
        f.write("\n")
    return path


def write_bytes(rel, data, root=ASSETS):
    """Writes a binary asset whose own header carries the marker (see glb_is_generated)."""
    path = os.path.join(root, rel)
    check_overwrite(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path

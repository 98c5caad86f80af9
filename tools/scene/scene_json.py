"""Small builders shared by the scene generator's modules: rounding for stable output and the
object form of docs/scene-format.md, and the compact text the scene is written in."""

import json


def r(v):
    """Rounds for stable, readable output."""
    if isinstance(v, float):
        v = round(v, 4)
        return int(v) if v == int(v) else v
    if isinstance(v, (list, tuple)):
        return [r(x) for x in v]
    return v


def obj(name, pos=(0, 0, 0), scale=None, components=None, children=None, euler=None, **extra):
    """A scene object: placement keys, then components and children when there are any."""
    o = {"name": name, "position": r(list(pos))}
    if euler:
        o["rotation"] = {"euler": r(list(euler))}
    if scale is not None:
        o["scale"] = r(list(scale))
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def _compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def _object_lines(o, lines, last):
    """One scene object per line: its own keys and components, then each child on a line of its
    own, so a syntax error's line number still points at one object."""
    children = o.get("children")
    head = {k: v for k, v in o.items() if k != "children"}
    comma = "" if last else ","
    if not children:
        lines.append(_compact(head) + comma)
        return
    text = _compact(head)
    lines.append(text[:-1] + ("," if len(head) else "") + '"children":[')
    for i, child in enumerate(children):
        _object_lines(child, lines, i == len(children) - 1)
    lines.append("]}" + comma)


def scene_text(scene):
    """The scene as compact JSON: no spaces, one scene object (template, object or child) per
    line. Faults are reported by JSON path; the lines only serve syntax errors and diffs."""
    keys = list(scene)
    lines = ["{"]
    for k, key in enumerate(keys):
        items = scene[key]
        lines.append(_compact(key) + ":[")
        for i, item in enumerate(items):
            _object_lines(item, lines, i == len(items) - 1)
        lines.append("]" + ("," if k < len(keys) - 1 else ""))
    lines.append("}")
    return "\n".join(lines) + "\n"

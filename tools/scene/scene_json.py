"""Small builders shared by the scene generator's modules: rounding for stable output and the
object form of docs/scene-format.md."""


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

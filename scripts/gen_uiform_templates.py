#!/usr/bin/env python3
"""Writes the form templates of the form table.

For every row of UIFormConfig::UI_FORM_INFOS this writes
assets/Assets/ResourcesBundle/Prefabs/UIForm/<name>.prefab: a root object with a
rectangle stretched over its parent and, for a row with a logic class, that class's
component when game/Scripts/UIForm/<Class>.h exists, else the placeholder logic.

A template that someone has authored further (children, fields, other components) is
left alone unless --force is given. --check writes nothing and fails when a template
would change.

    python3 scripts/gen_uiform_templates.py [--check] [--force]
"""
import argparse
import json
import pathlib
import re
import sys

REPO = pathlib.Path(__file__).resolve().parent.parent
TABLE = REPO / "game/Scripts/Settings/ProjectSettings/UIFormConfig.cpp"
LOGIC_DIR = REPO / "game/Scripts/UIForm"
OUT_DIR = REPO / "assets/Assets/ResourcesBundle/Prefabs/UIForm"
PLACEHOLDER = "Tallmoor.UIFormPlaceholderLogic"
ROW = re.compile(r'\{"(UIForm_\w+)", "([^"]*)", "([^"]*)", "([^"]*)"\}')

STRETCH = {
    "type": "engine.RectTransform",
    "fields": {
        "anchorMin": [0, 0],
        "anchorMax": [1, 1],
        "anchoredPosition": [0, 0],
        "sizeDelta": [0, 0],
    },
}


def rows():
    found = ROW.findall(TABLE.read_text(encoding="utf-8"))
    if not found:
        sys.exit(f"no rows found in {TABLE}")
    return found


def logic_type(qualified):
    if not qualified:
        return None
    short = qualified.rsplit(".", 1)[-1]
    return qualified if (LOGIC_DIR / f"{short}.h").exists() else PLACEHOLDER


def document(name, logic):
    root = {"name": name, "transform": STRETCH}
    if logic:
        root["components"] = [{"type": logic}]
    return {"root": root}


NUMBERS = re.compile(r"\[\s+(-?[\d.]+(?:,\s+-?[\d.]+)*)\s+\]")


def text(doc):
    out = json.dumps(doc, ensure_ascii=False, indent=2)
    # Vectors on one line, as authored by hand.
    out = NUMBERS.sub(lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", out)
    return out + "\n"


def generated(doc):
    """Whether a template is one this script could have written (nothing authored)."""
    root = doc.get("root", {}) if isinstance(doc, dict) else {}
    if set(root) - {"name", "transform", "components"}:
        return False
    if root.get("transform") != STRETCH:
        return False
    components = root.get("components", [])
    return len(components) <= 1 and all(set(c) == {"type"} for c in components)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="write nothing; fail when a template would change")
    parser.add_argument("--force", action="store_true", help="also rewrite templates authored further")
    args = parser.parse_args()

    if not args.check:
        OUT_DIR.mkdir(parents=True, exist_ok=True)
    changed, kept = [], []
    names = set()
    for name, _display, _group, qualified in rows():
        names.add(name)
        path = OUT_DIR / f"{name}.prefab"
        wanted = text(document(name, logic_type(qualified)))
        if path.exists():
            current = path.read_text(encoding="utf-8")
            if current == wanted:
                continue
            try:
                authored = not generated(json.loads(current))
            except json.JSONDecodeError:
                authored = False
            if authored and not args.force:
                kept.append(name)
                continue
        changed.append(name)
        if not args.check:
            path.write_text(wanted, encoding="utf-8")

    for name in kept:
        print(f"kept (authored): {name}")
    for path in sorted(OUT_DIR.glob("*.prefab")):
        if path.stem not in names:
            print(f"not in the table: {path.name}")
    verb = "would change" if args.check else "written"
    for name in changed:
        print(f"{verb}: {name}")
    return 1 if args.check and changed else 0


if __name__ == "__main__":
    sys.exit(main())

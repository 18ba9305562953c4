#!/usr/bin/python3
"""The README's game in five minutes holds: its edit, put into a new game's
Game.cs where the README says, compiles against pelko's C# API, and the same
edit without the semicolon it names fails with the very message the README
shows."""

import argparse
import os
import re
import subprocess
import sys
import tempfile

SECTION = "## A game in five minutes"


def section(readme):
    text = open(readme, encoding="utf-8").read()
    start = text.index(SECTION + "\n")
    end = text.find("\n## ", start + len(SECTION))
    return text[start:end if end >= 0 else len(text)]


def indented_blocks(text):
    blocks, block = [], []
    for line in text.splitlines():
        if line.startswith("    ") or (block and not line.strip()):
            block.append(line[4:])
        elif block:
            blocks.append("\n".join(block).strip("\n"))
            block = []
    if block:
        blocks.append("\n".join(block).strip("\n"))
    return blocks


def with_edit(template, anchor, edit):
    """The template's Game.cs with `edit` on the lines after `anchor`, at
    its indentation."""
    lines = template.splitlines()
    places = [index for index, line in enumerate(lines) if line.strip() == anchor]
    if len(places) != 1:
        sys.exit(f"the README's line {anchor!r} stands {len(places)} times in the template's Game.cs")
    indent = lines[places[0]][:len(lines[places[0]]) - len(lines[places[0]].lstrip())]
    added = [indent + line if line.strip() else "" for line in edit.splitlines()]
    return "\n".join(lines[:places[0] + 1] + added + lines[places[0] + 1:]) + "\n"


def compile_game(mcs, api, code, folder):
    """The compiler's output for Game.cs holding `code`, and its status; run
    in the game's folder, as scripts/run does, so that paths are relative."""
    with open(os.path.join(folder, "Game.cs"), "w", encoding="utf-8") as file:
        file.write(code)
    result = subprocess.run([mcs, "-nologo", "-target:library", "-unsafe+", "-r:" + api, "-out:Game.dll", "Game.cs"],
                            cwd=folder, capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--readme", required=True)
    parser.add_argument("--template", required=True, help="scripts/new-game-template/Game.cs")
    parser.add_argument("--mcs", required=True)
    parser.add_argument("--api", required=True, help="pelko's C# API, the Pelko.dll that game projects reference")
    arguments = parser.parse_args()
    api = os.path.abspath(arguments.api)

    text = section(arguments.readme)
    anchor = re.search(r"below its last line,\s*`([^`]+)`", text)
    if anchor is None:
        sys.exit("the README names no line of Game.cs to add the edit below")
    blocks = indented_blocks(text)
    edits = [block for block in blocks if "GameObject" in block]
    errors = [block for block in blocks if " error CS" in block]
    if len(edits) != 1 or len(errors) != 1:
        sys.exit(f"the README's section shows {len(edits)} edits and {len(errors)} compiler messages, not one each")
    edit, error = edits[0], errors[0]
    semicolon = re.search(r"leave out the `;`\s+after `([^`]+)`", text)
    if semicolon is None or (semicolon.group(1) + ";") not in edit:
        sys.exit("the README names no `;` of its edit to leave out")
    broken = edit.replace(semicolon.group(1) + ";", semicolon.group(1), 1)

    template = open(arguments.template, encoding="utf-8").read().replace("@GAME_TITLE@", "spinners")
    with tempfile.TemporaryDirectory(prefix="pelko-quick-start-") as folder:
        status, output = compile_game(arguments.mcs, api, with_edit(template, anchor.group(1), edit), folder)
        if status != 0:
            sys.exit(f"the README's edit does not compile:\n{output}")
        status, output = compile_game(arguments.mcs, api, with_edit(template, anchor.group(1), broken), folder)
    if status == 0:
        sys.exit("the edit without its `;` compiled")
    said = [line for line in output.splitlines() if " error CS" in line]
    if said[:1] != [error]:
        sys.exit(f"the README shows\n{error}\nwhere the compiler says\n{output}")


if __name__ == "__main__":
    main()

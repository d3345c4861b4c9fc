#!/usr/bin/env python3
"""Holds the schema of the configuration file to tolvex itself, with a
real validator (python3-jsonschema): every file of the README and of the
tests that tolvex reads without a word validates, and files that tolvex
refuses for their shape do not.

check_config_schema.py SCHEMA TOLVEX STAND_IN_DIR FIXTURES README
"""

import datetime
import json
import os
import re
import subprocess
import sys
import tempfile

import jsonschema
import yaml

# Refused, or warned of and so refused with --strict, for their shape:
# each must fail the schema as well.
SHAPE_MISTAKES = {
    "a mapping where a text must be": "outputDir: {path: out}\npackages: [zlib]\n",
    "a mapping as the triplet": "triplet: {a: b}\npackages: [zlib]\n",
    "a list as the archive's name": "archiveName: [a]\npackages: [zlib]\n",
    "an unknown format": "format: tar\npackages: [zlib]\n",
    "a format in capitals": "format: ZIP\npackages: [zlib]\n",
    "install neither true nor false": "install: yes please\npackages: [zlib]\n",
    "a misspelt key": "triplet: x64-linux\npackges: [zlib]\n",
    "a key in other capitals": "Triplet: x64-linux\npackages: [zlib]\n",
    "packages as one value": "packages: zlib\n",
    "packages as a mapping": "packages: {zlib: 1}\n",
    "an empty list of triplets": "triplet: []\npackages: [zlib]\n",
    "an entry with another key": "packages: [{name: a, version: 1}]\n",
    "an entry without a name": "packages: [{triplet: t}]\n",
    "a list in a list": "packages: [[zlib]]\n",
    "features without brackets closed":
        "install: true\npackages: ['curl[ssl']\n",
    "a package with its triplet": "packages: ['zlib:x64-linux']\n",
    "a list at the top": "- zlib\n- fmt\n",
    "a single value at the top": "zlib\n",
}

# Read without a word by tolvex, and valid: a key of the user's own.
OWN_KEYS = "x-notes: built nightly\ntriplet: x64-linux\npackages: [zlib]\n"


def as_json(value):
    """YAML 1.1 reads 2024-01-01 as a date, which JSON has no type for; an
    editor's YAML 1.2 reads it as text."""
    if isinstance(value, dict):
        return {str(k): as_json(v) for k, v in value.items()}
    if isinstance(value, list):
        return [as_json(v) for v in value]
    if isinstance(value, (datetime.date, datetime.datetime)):
        return value.isoformat()
    return value


def load(text):
    return as_json(next(yaml.safe_load_all(text), None))


def readme_examples(readme):
    """The README's YAML blocks, those inside a list's item too."""
    blocks = re.findall(r"^( *)```yaml\n(.*?)^\1```", readme, re.M | re.S)
    return ["".join(line[len(indent):] for line in text.splitlines(True))
            for indent, text in blocks]


class Tolvex:
    def __init__(self, binary, stand_in_dir):
        self.binary = binary
        self.environment = dict(os.environ,
                                PATH=stand_in_dir + os.pathsep + "/usr/bin:/bin")

    def run(self, text, strict):
        """The exit status and standard error of a dry run of `text`, in a
        folder with the overlay folders the README's examples name."""
        with tempfile.TemporaryDirectory() as work:
            for folder in ("ports", "triplets"):
                os.mkdir(os.path.join(work, folder))
            path = os.path.join(work, "config.yaml")
            with open(path, "wb") as out:
                out.write(text if isinstance(text, bytes) else text.encode())
            arguments = [self.binary, "--dry-run", "-c", "config.yaml"]
            if strict:
                arguments.append("--strict")
            run = subprocess.run(arguments, cwd=work, env=self.environment,
                                 stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, check=False)
            return run.returncode, run.stderr.decode(errors="replace")

    def accepts(self, text):
        """Whether tolvex reads `text` without a word, but for the
        warning that a Windows drive path gets elsewhere."""
        status, err = self.run(text, strict=False)
        lines = [line for line in err.splitlines()
                 if "is a Windows drive path; here it is a folder" not in line]
        return status == 0 and not lines

    def keys(self):
        """The keys tolvex reads, as its message for a file of a single
        value lists them."""
        _, err = self.run("x\n", strict=False)
        listed = err.rstrip("\n").split("must be a mapping with the keys ")[1]
        return re.split(r", | and ", listed)


def main():
    schema_path, binary, stand_in_dir, fixtures, readme_path = [
        os.path.abspath(argument) for argument in sys.argv[1:]]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft7Validator.check_schema(schema)
    validator = jsonschema.Draft7Validator(schema)
    tolvex = Tolvex(binary, stand_in_dir)
    failures = []

    def errors_of(text):
        try:
            document = load(text)
        except yaml.YAMLError as error:
            return ["not read as YAML: %s" % error]
        return [e.message for e in validator.iter_errors(document)]

    with open(readme_path, encoding="utf-8") as f:
        examples = [("README example %d" % (i + 1), text)
                    for i, text in enumerate(readme_examples(f.read()))]
    for name in sorted(os.listdir(fixtures)):
        with open(os.path.join(fixtures, name), "rb") as f:
            examples.append((name, f.read()))

    # The schema refuses keys tolvex ignores unless they begin with x-
    # (a misspelt key is seen as it is typed), and holds every key tolvex
    # reads.
    keys = tolvex.keys()
    if sorted(keys) != sorted(schema["properties"]):
        failures.append("the schema's keys %s are not those tolvex reads: %s"
                        % (sorted(schema["properties"]), sorted(keys)))

    def has_keys_of_its_own(text):
        document = load(text)
        return isinstance(document, dict) and any(
            key not in keys and not key.startswith("x-") for key in document)

    accepted = 0
    for name, text in examples + [("a key of the user's own", OWN_KEYS)]:
        if not tolvex.accepts(text) or has_keys_of_its_own(text):
            continue
        accepted += 1
        print("read by tolvex, and so validated: %s" % name)
        for error in errors_of(text):
            failures.append("%s: tolvex reads it, but the schema refuses "
                            "it: %s" % (name, error))
    # The README's examples of the file, the team's and the template's
    # among them, and some of the tests' files.
    if accepted < 8:
        failures.append("only %d of the examples are read by tolvex without "
                        "a word; are the stand-in and the README found?"
                        % accepted)

    for name, text in SHAPE_MISTAKES.items():
        status, err = tolvex.run(text, strict=True)
        if status != 1 or err == "":
            failures.append("%s: tolvex --strict does not refuse it (status "
                            "%d)" % (name, status))
        if not errors_of(text):
            failures.append("%s: the schema lets it pass" % name)

    for failure in failures:
        print(failure)
    print("%d examples read by tolvex validate; %d shape mistakes fail"
          % (accepted, len(SHAPE_MISTAKES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

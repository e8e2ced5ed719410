"""A pipeline step: checks the source before the load and stops it when the
source no longer matches its configuration.

    check_before_load.py RESULT SOURCE TYPE CONFIG_DIR
"""
import sys

import zelvik


def check_before_load(result, source, type, config_dir):
    with zelvik.settings(system_dir=config_dir):  # where ETLConfig.xml is
        run = zelvik.check(result, source, type)
    if not run.verdict:
        for record in run.records:
            print(f"[{record.type}] {record.table}.{record.column}: {record.text}",
                  file=sys.stderr)
            print(f"    {record.detail}", file=sys.stderr)
        # 1: the source differs from its configuration; 3: the check could not be completed.
        sys.exit(run.exit_status)


if __name__ == "__main__":
    result, source, type, config_dir = sys.argv[1:]
    check_before_load(result, source, int(type), config_dir)
    print("the source matches: loading")
    # ... the load goes on here

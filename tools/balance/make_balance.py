"""Writes docs/balance.md: the level report of the shipped scene (20 runs per level, bot start
and player, seed 1) under a table of the balance targets and the figures measured for them, twice:
with the bot starting at Easy only, as the game starts every level, and pooled over its three
starting difficulties.

    python3 tools/balance/make_balance.py [--sizeway build/release/sizeway] [--runs 20]
                                          [--jobs N] [--out docs/balance.md]

The targets are also checked by tests/app/report/BalanceTest.cpp at a small run count.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

# The members of the population raced with the bot starting at Easy (`--population`).
POPULATION = 16

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def fall(rates):
    """The largest fall of a curve from one level to the next (0 when it never falls)."""
    return max([0.0] + [before - after for before, after in zip(rates, rates[1:])])


def population_targets(report):
    """The population's targets; their figures only where the population was raced."""
    levels = report.get("population", {}).get("levels")
    passes = [level["passRate"] for level in levels] if levels else []
    playing = levels[9]["stillPlaying"] if levels and len(levels) >= 10 else None
    return [
        ("largest fall in the population's passes from one level to the next",
         "≤ 25 points (goal ≤ 15)", f"{fall(passes) * 100:.0f} points" if levels else "not raced",
         not levels or fall(passes) <= 0.25),
        ("the population still playing at level 10 (quitting after 3 losses in a row)",
         "≥ 50 % (goal ≥ 65 %)", f"{playing * 100:.0f} %" if levels else "not raced",
         not levels or playing >= 0.50),
    ]


def targets(report):
    """(figure, target, measured text, holds) for each balance target."""
    figures = report["figures"]
    perfect, novice, idle = figures["perfect"], figures["novice"], figures["idle"]
    nov = novice["winRateByLevel"]
    times = [t for t in perfect["finishTimeByLevel"] if t is not None]
    early, late = nov[1:10], nov[10:25]
    pct = lambda v: f"{v * 100:.0f} %"
    rows = [
        ("`perfect` wins", "85–97 % of races", pct(perfect["winRate"]),
         0.85 <= perfect["winRate"] <= 0.97),
        ("the bot reaches the finish against `perfect`", "≥ 70 % of races",
         pct(perfect["bot"]["finishRate"]), perfect["bot"]["finishRate"] >= 0.70),
        ("finish-time margin, `perfect` over the bot, median over levels", "0.5–4 s",
         f"{perfect['marginMedianOverLevels']:.2f} s",
         0.5 <= perfect["marginMedianOverLevels"] <= 4),
        ("`novice` wins level 1", "≥ 80 %", pct(nov[0]), nov[0] >= 0.80),
        # The groups are judged by their mean (and the first group by its fall from its first
        # half to its second); the range shows how far single levels stray.
        ("`novice` wins, levels 2–10", "55–90 %, falling gently",
         f"mean {pct(statistics.mean(early))}, {pct(statistics.mean(early[:4]))} in 2–5 to "
         f"{pct(statistics.mean(early[4:]))} in 6–10 (levels {pct(min(early))} to {pct(max(early))})",
         0.55 <= statistics.mean(early) <= 0.90
         and statistics.mean(early[:4]) > statistics.mean(early[4:])),
        ("`novice` wins, levels 11–25", "30–70 %",
         f"mean {pct(statistics.mean(late))} (levels {pct(min(late))} to {pct(max(late))})",
         0.30 <= statistics.mean(late) <= 0.70),
        ("largest fall in `novice` wins from one level to the next", "≤ 25 points (goal ≤ 15)",
         f"{fall(nov) * 100:.0f} points", fall(nov) <= 0.25),
        ("`idle` wins", "0 %", pct(idle["winRate"]), idle["winRate"] == 0),
        ("race time, every level, `perfect`", "20–45 s",
         f"{min(times):.1f} to {max(times):.1f} s",
         len(times) == len(report["levels"]) and 20 <= min(times) and max(times) <= 45),
        ("\"Easier\" fires", "in at least 5 % of races against `perfect`",
         pct(perfect["bot"]["easierRate"]), perfect["bot"]["easierRate"] >= 0.05),
    ]
    return rows + population_targets(report)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sizeway", default=os.path.join(ROOT, "build", "release", "sizeway"))
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=0)
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "balance.md"))
    args = parser.parse_args()
    scene = os.path.join(ROOT, "assets", "scene.json")

    def run(bot_levels, population=0):
        with tempfile.TemporaryDirectory() as out:
            command = [args.sizeway, "report", "--scene", scene, "--runs", str(args.runs),
                       "--seed", "1", "--bot-levels", bot_levels, "--out", out, "--quiet"]
            if args.jobs:
                command += ["--jobs", str(args.jobs)]
            if population:
                command += ["--population", str(population)]
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
            with open(os.path.join(out, "report.json"), encoding="utf-8") as f:
                report = json.load(f)
            with open(os.path.join(out, "report.md"), encoding="utf-8") as f:
                body = f.read()
        # The report names the scene by its path; here it is the shipped one.
        body = body.replace(scene, "assets/scene.json")
        body = body.replace("\n## ", "\n### ").replace("# Level report\n", "", 1)
        return report, body

    start = time.monotonic()
    # The population meets the game as a player does, so it races the Easy start only.
    easy_report, easy_body = run("Easy", POPULATION)
    pooled_report, pooled_body = run("Easy+Normal+Hard")
    spent = time.monotonic() - start
    easy_rows, pooled_rows = targets(easy_report), targets(pooled_report)
    lines = [
        "# Balance of the shipped content",
        "",
        "Written by `tools/balance/make_balance.py` from `sizeway report` on `assets/scene.json`"
        f" ({args.runs} runs per level, bot start and player, seed 1); do not edit by hand. "
        "`tests/app/report/BalanceTest.cpp` checks the targets with the bot starting at Easy at "
        "a small run count, and the largest fall in `novice` wins at 20 runs, as here. The Easy "
        "report also races a population of "
        f"{POPULATION} novices of spread skill (`--population`, `docs/level-report.md`).",
        "",
        "## Targets",
        "",
        "The game starts the bot at Easy on every level, so the Easy start is what a player "
        "meets; the pooled figures mix in the Normal and Hard starts (`--bot-levels "
        "Easy+Normal+Hard`, the report's default).",
        "",
        "| figure | target | bot starts at Easy | holds | pooled over Easy, Normal, Hard | holds |",
        "|---|---|---|---|---|---|",
    ]
    for (figure, target, easy, easy_holds), (_, _, pooled, pooled_holds) in zip(easy_rows,
                                                                                 pooled_rows):
        lines.append(f"| {figure} | {target} | {easy} | {'yes' if easy_holds else '**no**'} "
                     f"| {pooled} | {'yes' if pooled_holds else '**no**'} |")
    lines += ["", f"Each share is of {args.runs} runs per level and bot start.", "",
              "## The level report, the bot starting at Easy", easy_body.rstrip(), "",
              "## The level report, pooled over the bot's three starts", pooled_body.rstrip(), ""]
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print(f"wrote {args.out} ({spent:.0f} s of racing)")
    return 0 if all(row[3] for row in easy_rows) else 1


if __name__ == "__main__":
    sys.exit(main())

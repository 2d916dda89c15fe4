"""The level generator refuses a level that is unfair or broken, and says why: each case spoils one thing of a
good description (the harbour's) and names the message it must give."""
import copy, os, sys, unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from scenegen import levels  # noqa: E402
from scenegen.level_descriptions import LEVELS  # noqa: E402

# Quays all round the spot at (26, 140), each 10 m off it: the spot is open water but nothing reaches it.
PEN = [("quay", 26, 154, 0), ("quay", 26, 126, 0), ("quay", 12, 140, 90), ("quay", 40, 140, 90)]

CASES = [
    # what is spoiled, the change, what the message says
    ("a spot beside a rock", lambda d: d["pieces"].append(("rock", -6, 115, 0)), "too near an obstacle"),
    ("a rock in the sharks' waters", lambda d: d["pieces"].append(("rock", 20, 0, 0)), "must stay open"),
    ("a shore across the sharks' waters", lambda d: d.update(bounds=(-40, 150, -80, 300)), "the shore cuts into"),
    ("a spot nobody can reach", lambda d: d["pieces"].extend(PEN), "no way from"),
    ("too little time", lambda d: d.update(time=60), "is not enough"),
    ("too few spots for the target", lambda d: d.update(target=30), "may not land"),
    ("a spot on the way into the berth", lambda d: d["spots"].append((-20, 200)), "on the end point's approach"),
    ("two spots side by side", lambda d: d["spots"].append((20, 34)), "too close"),
    ("a box piece turned askew", lambda d: d["pieces"].append(("freighter", 100, 260, 45)), "quarter turns"),
]


class LevelChecks(unittest.TestCase):
    def base(self):
        return copy.deepcopy(LEVELS[0])

    def test_the_description_as_it_stands_is_fair(self):
        scene, stats = levels.described_level(self.base())
        self.assertEqual(stats["spots"], len(self.base()["spots"]))
        self.assertLessEqual(stats["estimate"] * levels.TIME_MARGIN, stats["time"])

    def test_each_spoiled_description_is_refused_with_its_reason(self):
        for what, spoil, message in CASES:
            with self.subTest(what):
                d = self.base()
                spoil(d)
                with self.assertRaises(AssertionError) as caught:
                    levels.described_level(d)
                self.assertIn(message, str(caught.exception))

    def test_a_level_easier_than_the_one_before_is_refused(self):
        built = [levels.described_level(copy.deepcopy(d))[1] for d in LEVELS[:2]]
        levels.check_difficulty(built)
        for field, value in [("target", 1), ("time", 10), ("sharks", 0), ("channel", 99), ("lane", 99)]:
            with self.subTest(field):
                easier = [built[0], dict(built[1], **{field: value})]
                with self.assertRaises(AssertionError):
                    levels.check_difficulty(easier)

    def test_two_levels_with_one_obstacle_layout_are_refused(self):
        scene = levels.described_level(self.base())[0]
        levels.check_distinct_layouts([levels.level1(), scene])
        with self.assertRaises(AssertionError) as caught:
            levels.check_distinct_layouts([levels.level1(), scene, copy.deepcopy(scene)])
        self.assertIn("Level3 has the obstacle layout of Level2", str(caught.exception))


if __name__ == "__main__":
    unittest.main()

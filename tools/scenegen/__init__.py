"""The scene and prefab writers; tools/make_scenes.py runs each module's write_all(out)."""

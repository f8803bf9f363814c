"""Writes the desktop icon, the same Ferris wheel against the sky as the web page's home-screen
icons, at one size: make_desktop_icon.py OUT.png SIZE."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "web"))
import make_icon  # noqa: E402

if __name__ == "__main__":
    make_icon.write_png(sys.argv[1], int(sys.argv[2]))

import os
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[1]


@pytest.fixture(scope="session")
def fluidcalc():
    """The fluidcalc program of the same build."""
    program = (pathlib.Path(os.environ.get("FLUIDSUITE_BIN", str(ROOT / "build" / "bin"))) / "fluidcalc").resolve()
    if not program.exists():
        pytest.skip("no fluidcalc at %s" % program)
    return str(program)

import os
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def fluidcalc():
    """The fluidcalc program of the same build."""
    path = os.environ.get("FLUIDSUITE_BIN", str(ROOT / "build" / "bin"))
    program = (pathlib.Path(path) / "fluidcalc").resolve()
    if not program.exists():
        pytest.skip("no fluidcalc at %s" % program)
    return str(program)


def pytest_configure(config):
    # dask.distributed's event loop on Debian's tornado: not ours to mend.
    config.addinivalue_line("filterwarnings", "ignore:make_current is deprecated:DeprecationWarning")

"""A big sweep on a dask.distributed cluster: CORK (code 5) fugacities at a
million points, partition by partition on the workers.

    PYTHONPATH=build/python /usr/bin/python3 examples/python/dask_sweep.py        # a local cluster
    PYTHONPATH=build/python /usr/bin/python3 examples/python/dask_sweep.py tcp://scheduler:8786

Without an address the script starts a LocalCluster of two worker processes on
this machine. With one, the workers of that cluster must be able to import
fluidsuite (installed with cmake --install, or PYTHONPATH set for them).

The coordinates are made here with numpy and handed to dask: a coordinate that
dask makes itself (dask.array.linspace) differs from numpy's in the last
digits, and so would the results.
"""

import sys
import time

import dask.dataframe as dd
import numpy as np
import pandas as pd
from dask.distributed import Client, LocalCluster

import fluidsuite
import fluidsuite.dask

COLUMNS = ["p_bar", "t_kelvin", "status", "lnf_H2O", "lnf_CO2", "v_cm3_per_mol"]


def sweep(client):
    p, t = np.meshgrid(np.geomspace(500, 30000, 1000), np.linspace(600, 1600, 1000))
    points = pd.DataFrame({"p_bar": p.ravel(), "t_kelvin": t.ravel(), "x": 0.3})
    result = fluidsuite.dask.evaluate(5, dd.from_pandas(points, npartitions=32))  # lazy
    start = time.perf_counter()
    # Only the columns wanted travel back from the workers.
    frame = result[COLUMNS].compute()
    seconds = time.perf_counter() - start
    print("%d points in %.1f s on %d workers" % (len(frame), seconds, len(client.scheduler_info()["workers"])))
    print(frame["status"].value_counts().to_string())
    print(frame[COLUMNS[3:]].describe().to_string())

    # The same points evaluated here give the same values, bit for bit.
    serial = fluidsuite.Fluid(5).evaluate(points["p_bar"][:20000], points["t_kelvin"][:20000], 0.3)
    same = all(np.array_equal(serial[c].to_numpy().view(np.uint64), frame[c][:20000].to_numpy().view(np.uint64))
               for c in COLUMNS[3:])
    print("first 20000 points equal to the serial evaluation:", same)


def main(address=None):
    if address:
        with Client(address) as client:
            sweep(client)
    else:
        with LocalCluster(n_workers=2, threads_per_worker=1) as cluster, Client(cluster) as client:
            sweep(client)


if __name__ == "__main__":
    import warnings

    warnings.simplefilter("ignore", fluidsuite.FluidWarning)  # the notices are in the frame
    main(sys.argv[1] if len(sys.argv) > 1 else None)

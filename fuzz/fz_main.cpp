// One libFuzzer target: the entry point named by FUZZ_TARGET.
#include "fz_targets.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const fuzztarget_t *target = FZ_FindTarget(FUZZ_TARGET);
    if (!target)
    {
        fprintf(stderr, "no fuzz entry point named %s\n", FUZZ_TARGET);
        abort();
    }
    return target->run(data, size);
}

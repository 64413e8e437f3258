// The entry point of every game benchmark program: the seams the application
// fills at launch are filled before the first case, so windows, stores and the
// feature registry reach each other as they do in the game; the connection
// has no heartbeat (a case that wants a clock hands in its own). Then Google
// Benchmark runs as its own main would.
#include <benchmark/benchmark.h>

#include "Common/SocketClient.h"
#include "shell/GameSeams.h"

int main(int argc, char** argv)
{
    installGameSeams();
    SocketClient::setHeartbeatFactory(nullptr);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

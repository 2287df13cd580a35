#include "core/error/script_backtraces.h"

#include "core/object/script_server.h"

ScriptBacktraces capture_script_backtraces() {
	return ScriptServer::capture_script_backtraces(false);
}

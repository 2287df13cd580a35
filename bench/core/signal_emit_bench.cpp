// Signal emission against GLib's `g_signal_emit` and Boost.Signals2: one
// emitter with 1 or 10 connected handlers, emitting with no argument and
// with one int. Every handler adds to a counter, so the calls cannot be
// dropped.

#include "core/object/callable_method_pointer.h"
#include "core/object/class_db_bind.h"
#include "core/object/object.h"
#include "core/os/memory.h"

#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <glib-object.h>

#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Ormel

class SignalBenchEmitter : public Object {
	ORMCLASS(SignalBenchEmitter, Object);

protected:
	static void _bind_methods() {
		ADD_SIGNAL(MethodInfo("ping"));
		ADD_SIGNAL(MethodInfo("value", PropertyInfo(Variant::INT, "value")));
	}
};

class SignalBenchHandler : public Object {
	ORMCLASS(SignalBenchHandler, Object);

public:
	int64_t total = 0;
	void on_ping() { total++; }
	void on_value(int64_t p_value) { total += p_value; }
};

void ormel_emit(benchmark::State &state, bool p_with_argument) {
	static const bool registered = [] {
		if (!StringName::is_configured()) {
			StringName::setup();
		}
		ClassDB::register_class<Object>();
		ClassDB::register_class<SignalBenchEmitter>();
		ClassDB::register_class<SignalBenchHandler>();
		return true;
	}();
	(void)registered;
	const int handler_count = int(state.range(0));
	SignalBenchEmitter *emitter = memnew(SignalBenchEmitter);
	std::vector<SignalBenchHandler *> handlers;
	const StringName ping("ping");
	const StringName value("value");
	for (int i = 0; i < handler_count; i++) {
		SignalBenchHandler *handler = memnew(SignalBenchHandler);
		handlers.push_back(handler);
		emitter->connect(ping, callable_mp(handler, &SignalBenchHandler::on_ping));
		emitter->connect(value, callable_mp(handler, &SignalBenchHandler::on_value));
	}
	if (p_with_argument) {
		for (auto _ : state) {
			emitter->emit_signal(value, 3);
		}
	} else {
		for (auto _ : state) {
			emitter->emit_signal(ping);
		}
	}
	int64_t total = 0;
	for (SignalBenchHandler *handler : handlers) {
		total += handler->total;
		memdelete(handler);
	}
	benchmark::DoNotOptimize(total);
	memdelete(emitter);
}

void BM_OrmelEmit(benchmark::State &state) {
	ormel_emit(state, false);
}
BENCHMARK(BM_OrmelEmit)->Arg(1)->Arg(10);

void BM_OrmelEmitInt(benchmark::State &state) {
	ormel_emit(state, true);
}
BENCHMARK(BM_OrmelEmitInt)->Arg(1)->Arg(10);

// ---------------------------------------------------------------------------
// GLib: a minimal GObject type with the same two signals.

struct BenchGEmitter {
	GObject parent;
};
struct BenchGEmitterClass {
	GObjectClass parent_class;
};

guint g_ping_signal = 0;
guint g_value_signal = 0;

G_DEFINE_TYPE(BenchGEmitter, bench_g_emitter, G_TYPE_OBJECT)

void bench_g_emitter_class_init(BenchGEmitterClass *p_class) {
	g_ping_signal = g_signal_new("ping", G_TYPE_FROM_CLASS(p_class), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr,
			G_TYPE_NONE, 0);
	g_value_signal = g_signal_new("value", G_TYPE_FROM_CLASS(p_class), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
			nullptr, G_TYPE_NONE, 1, G_TYPE_INT);
}

void bench_g_emitter_init(BenchGEmitter *) {}

void g_on_ping(BenchGEmitter *, gpointer p_total) {
	(*static_cast<int64_t *>(p_total))++;
}

void g_on_value(BenchGEmitter *, gint p_value, gpointer p_total) {
	*static_cast<int64_t *>(p_total) += p_value;
}

void glib_emit(benchmark::State &state, bool p_with_argument) {
	const int handler_count = int(state.range(0));
	BenchGEmitter *emitter = static_cast<BenchGEmitter *>(g_object_new(bench_g_emitter_get_type(), nullptr));
	std::vector<int64_t> totals(size_t(handler_count), 0);
	for (int i = 0; i < handler_count; i++) {
		g_signal_connect(emitter, "ping", G_CALLBACK(g_on_ping), &totals[size_t(i)]);
		g_signal_connect(emitter, "value", G_CALLBACK(g_on_value), &totals[size_t(i)]);
	}
	if (p_with_argument) {
		for (auto _ : state) {
			g_signal_emit(emitter, g_value_signal, 0, 3);
		}
	} else {
		for (auto _ : state) {
			g_signal_emit(emitter, g_ping_signal, 0);
		}
	}
	benchmark::DoNotOptimize(totals.data());
	g_object_unref(emitter);
}

void BM_GlibEmit(benchmark::State &state) {
	glib_emit(state, false);
}
BENCHMARK(BM_GlibEmit)->Arg(1)->Arg(10);

void BM_GlibEmitInt(benchmark::State &state) {
	glib_emit(state, true);
}
BENCHMARK(BM_GlibEmitInt)->Arg(1)->Arg(10);

// ---------------------------------------------------------------------------
// Boost.Signals2

void BM_BoostEmit(benchmark::State &state) {
	const int handler_count = int(state.range(0));
	boost::signals2::signal<void()> ping;
	std::vector<int64_t> totals(size_t(handler_count), 0);
	for (int i = 0; i < handler_count; i++) {
		int64_t *total = &totals[size_t(i)];
		ping.connect([total] { (*total)++; });
	}
	for (auto _ : state) {
		ping();
	}
	benchmark::DoNotOptimize(totals.data());
}
BENCHMARK(BM_BoostEmit)->Arg(1)->Arg(10);

void BM_BoostEmitInt(benchmark::State &state) {
	const int handler_count = int(state.range(0));
	boost::signals2::signal<void(int)> value;
	std::vector<int64_t> totals(size_t(handler_count), 0);
	for (int i = 0; i < handler_count; i++) {
		int64_t *total = &totals[size_t(i)];
		value.connect([total](int p_value) { *total += p_value; });
	}
	for (auto _ : state) {
		value(3);
	}
	benchmark::DoNotOptimize(totals.data());
}
BENCHMARK(BM_BoostEmitInt)->Arg(1)->Arg(10);

} // namespace

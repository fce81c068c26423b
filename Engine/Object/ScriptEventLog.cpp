/*
 * Holds the single instantiation that the header's extern template declaration relies on.
 */
#include "Object/ScriptEventLog.h"

template class TMachineRecordLog<FScriptEventRecord, &FScriptEventRecord::Event>;

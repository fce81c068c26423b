/*
 * Provides the single explicit instantiation that the header's extern template declaration relies
 * on.
 */
#include "Net/RemoteCallLog.h"

template class TMachineRecordLog<FRemoteCallRecord, &FRemoteCallRecord::Function>;

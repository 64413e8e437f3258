#pragma once

// How far the socket clients have got with what they received, for a caller
// that must tell replies it waits for from pushes that keep coming (the
// walk's shots): the responses every socket client has handed to their
// owners, or dropped unheard (their owner unregistered, the connection was
// reset), since the program started. Responses are handed over in the order
// they were routed, so once this count has grown by the number waiting at
// some moment, everything routed before that moment is handled, whatever
// came since. Only grows; read from any thread.
unsigned long long socketResponsesHandled();

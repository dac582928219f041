#include "engine/Files/Support_DS/DS_TestSupport.h"

TEST_F(DSBuiltinTest, StackPopsInReverse) {
    const int32_t stack = Handle("ds_stack_create", {});
    Call("ds_stack_push", {stack, 1, 2, 3});
    EXPECT_EQ(Real("ds_stack_top", {stack}), 3.0);
    for (double expected : {3.0, 2.0, 1.0}) EXPECT_EQ(Real("ds_stack_pop", {stack}), expected);
    EXPECT_TRUE(IsUndefined(Call("ds_stack_pop", {stack})));
    EXPECT_EQ(Error("ds_stack_push", {stack}), "Data structure with index does not exist.");
    EXPECT_EQ(Error("ds_queue_enqueue", {stack}), "");
}

TEST_F(DSBuiltinTest, QueueCompactsPastHalfway) {
    const int32_t queue = Handle("ds_queue_create", {});
    for (int i = 1; i <= 40; ++i) Call("ds_queue_enqueue", {queue, i});
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(Real("ds_queue_dequeue", {queue}), i);
    const CDS_Queue* q = g_DSQueues.entries[queue];
    EXPECT_EQ(q->m_head, 20);
    EXPECT_EQ(q->m_tail, 40);
    EXPECT_EQ(Real("ds_queue_dequeue", {queue}), 21.0);
    EXPECT_EQ(q->m_head, 0);
    EXPECT_EQ(q->m_tail, 19);
    EXPECT_EQ(Real("ds_queue_head", {queue}), 22.0);
    EXPECT_EQ(Real("ds_queue_tail", {queue}), 40.0);
    EXPECT_EQ(Real("ds_queue_size", {queue}), 19.0);
    Call("ds_queue_enqueue", {queue});  // no value: nothing
    EXPECT_EQ(Real("ds_queue_size", {queue}), 19.0);
}

TEST_F(DSBuiltinTest, PriorityTiesKeepTheLowestIndex) {
    const int32_t pq = Handle("ds_priority_create", {});
    Call("ds_priority_add", {pq, "a", 5});
    Call("ds_priority_add", {pq, "b", 9});
    Call("ds_priority_add", {pq, "c", 9});
    EXPECT_EQ(Text("ds_priority_find_max", {pq}), "b");
    EXPECT_EQ(Text("ds_priority_delete_max", {pq}), "b");
    const CDS_Priority* p = g_DSPriorities.entries[pq];
    ASSERT_EQ(p->m_count, 2);
    EXPECT_STREQ(RValue_GetCString(&p->m_values[1]), "c");  // the last pair moved into the gap

    Call("ds_priority_add", {pq, "a", 1});
    Call("ds_priority_change_priority", {pq, "a", 20});
    EXPECT_EQ(Real("ds_priority_find_priority", {pq, "a"}), 20.0);
    EXPECT_EQ(Text("ds_priority_delete_min", {pq}), "a");  // the second "a" kept priority 1
    EXPECT_EQ(Real("ds_priority_size", {pq}), 2.0);
    Call("ds_priority_clear", {pq});
    EXPECT_EQ(Real("ds_priority_delete_min", {pq}), 0.0);
    EXPECT_TRUE(IsUndefined(Call("ds_priority_find_min", {pq})));
}
